#include "board/records.h"

#include "board/powers/boosters.h"
#include "board/powers/disco.h"

namespace puffmere {

void addPowersRecords(RecordList& records) {
    records.add<Disco>();
    records.add<Boosters>();
}

}  // namespace puffmere
