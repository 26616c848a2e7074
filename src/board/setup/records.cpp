/*
 * Adds the colours, the placement, the conveyor belts and the builder, in that order, to the
 * caller's list of records.
 */
#include "board/records.h"

#include "board/setup/board_builder.h"
#include "board/setup/board_placement.h"
#include "board/setup/conveyor_belts.h"
#include "board/setup/level_colours.h"

namespace puffmere {

void addSetupRecords(RecordList& records) {
    records.add<LevelColours>();
    records.add<BoardPlacement>();
    records.add<ConveyorBelts>();
    records.add<BoardBuilder>();
}

}  // namespace puffmere
