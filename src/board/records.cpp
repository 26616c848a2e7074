/*
 * Creates a level's records, the shared ones first and then each folder's, in the order in which
 * RecordList::call later runs a hook on them.
 */
#include "board/records.h"

#include "board/events.h"
#include "board/game_process.h"
#include "board/help_state.h"
#include "board/input_gate.h"
#include "board/move_state.h"
#include "board/outcome.h"
#include "board/sounds.h"
#include "board/work_lists.h"

namespace puffmere {

void RecordList::createAll(Object& levelScreen) {
    // add() creates its record on this object, so it must be set before the first of them.
    host_ = levelScreen;
    add<BoardEvents>();
    add<HelpState>();
    add<LevelOutcome>();
    add<InputGate>();
    add<BoardSounds>();
    add<MoveState>();
    add<WorkLists>();
    add<GameProcess>();
    addModelRecords(*this);
    addSetupRecords(*this);
    addObjectivesRecords(*this);
    addMatchingRecords(*this);
    addDestructionRecords(*this);
    addCreaturesRecords(*this);
    addHazardsRecords(*this);
    addPowersRecords(*this);
    addInputRecords(*this);
    addFlowRecords(*this);
}

}  // namespace puffmere
