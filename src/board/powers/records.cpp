/*
 * Adds the level's power records to the list it is handed and does nothing else. Hooks such as
 * beforeMove run over the records in a set order, so a record's place in such a list can decide
 * which state is updated first.
 */
#include "board/records.h"

#include "board/powers/boosters.h"
#include "board/powers/combo_power.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/free_powers.h"
#include "board/powers/power_bar.h"
#include "board/powers/power_lessons.h"
#include "board/powers/powers.h"
#include "board/powers/swap_power.h"
#include "board/powers/targeting_view.h"

namespace puffmere {

void addPowersRecords(RecordList& records) {
    records.add<PowerLessons>();
    records.add<Powers>();
    records.add<PowerBar>();
    records.add<TargetingView>();
    records.add<SwapPower>();
    records.add<FreePowers>();
    records.add<ComboPower>();
    records.add<DragonBar>();
    records.add<Disco>();
    records.add<Boosters>();
}

}  // namespace puffmere
