/*
 * Adds the creatures' records to the list it is given, one for each type that accessors such as
 * robots() and newcomers() ask for by type; a new Record class among the creatures needs its own
 * line here.
 */
#include "board/records.h"

#include "board/creatures/bubble_fish.h"
#include "board/creatures/bugs.h"
#include "board/creatures/candy_bags.h"
#include "board/creatures/conveyor_schedule.h"
#include "board/creatures/creature_looks.h"
#include "board/creatures/jumpers.h"
#include "board/creatures/newcomers.h"
#include "board/creatures/robots.h"
#include "board/creatures/spiders.h"
#include "board/creatures/walkers.h"

namespace puffmere {

void addCreaturesRecords(RecordList& records) {
    records.add<Robots>();
    records.add<CandyBags>();
    records.add<Walkers>();
    records.add<Bugs>();
    records.add<Spiders>();
    records.add<Jumpers>();
    records.add<BubbleFish>();
    records.add<Newcomers>();
    records.add<ConveyorSchedule>();
    records.add<CreatureLooks>();
}

}  // namespace puffmere
