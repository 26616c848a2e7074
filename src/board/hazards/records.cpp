/*
 * Adds the record types of the board's hazards to the list it is given, the types by which
 * accessors such as sucker() and shellGenerators() ask for their record.
 */
#include "board/records.h"

#include "board/hazards/boss.h"
#include "board/hazards/colour_generators.h"
#include "board/hazards/countdowns.h"
#include "board/hazards/shell_generators.h"
#include "board/hazards/spreading_jam.h"
#include "board/hazards/sucker.h"
#include "board/hazards/surprises.h"

namespace puffmere {

void addHazardsRecords(RecordList& records) {
    records.add<Surprises>();
    records.add<Countdowns>();
    records.add<SpreadingJam>();
    records.add<ColourGenerators>();
    records.add<Sucker>();
    records.add<ShellGenerators>();
    records.add<Boss>();
}

}  // namespace puffmere
