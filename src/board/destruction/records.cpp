/*
 * Enters the records that hold the state of destruction, from hits and blasts to dimming and
 * sounds, in the list that the caller passes in.
 */
#include "board/records.h"

#include "board/destruction/blasts.h"
#include "board/destruction/cages.h"
#include "board/destruction/cell_damage.h"
#include "board/destruction/destruction.h"
#include "board/destruction/dimming.h"
#include "board/destruction/hit_sounds.h"

namespace puffmere {

void addDestructionRecords(RecordList& records) {
    records.add<Destruction>();
    records.add<Blasts>();
    records.add<CellDamage>();
    records.add<Cages>();
    records.add<Dimming>();
    records.add<HitSounds>();
}

}  // namespace puffmere
