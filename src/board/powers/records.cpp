#include "board/records.h"

#include "board/powers/boosters.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/power_bar.h"

namespace puffmere {

void addPowersRecords(RecordList& records) {
    records.add<Disco>();
    records.add<Boosters>();
    records.add<DragonBar>();
    records.add<PowerBar>();
}

}  // namespace puffmere
