#include "board/records.h"

#include "board/creatures/candy_bags.h"
#include "board/creatures/conveyor_schedule.h"
#include "board/creatures/creature_looks.h"
#include "board/creatures/hoppers.h"
#include "board/creatures/robots.h"
#include "board/creatures/walkers.h"

namespace puffmere {

void addCreaturesRecords(RecordList& records) {
    records.add<Robots>();
    records.add<CandyBags>();
    records.add<Hoppers>();
    records.add<Walkers>();
    records.add<CreatureLooks>();
    records.add<ConveyorSchedule>();
}

}  // namespace puffmere
