/*
 * Adds the three records that handle input to the list the caller passes in.
 */
#include "board/records.h"

#include "board/input/board_input.h"
#include "board/input/creator_overlay.h"
#include "board/input/level_result.h"

namespace puffmere {

void addInputRecords(RecordList& records) {
    records.add<BoardInput>();
    records.add<LevelResult>();
    records.add<CreatorOverlay>();
}

}  // namespace puffmere
