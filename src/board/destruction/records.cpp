#include "board/records.h"

#include "board/destruction/blasts.h"
#include "board/destruction/cell_damage.h"
#include "board/destruction/destruction.h"
#include "board/destruction/dimming.h"

namespace puffmere {

void addDestructionRecords(RecordList& records) {
    records.add<Destruction>();
    records.add<Blasts>();
    records.add<CellDamage>();
    records.add<Dimming>();
}

}  // namespace puffmere
