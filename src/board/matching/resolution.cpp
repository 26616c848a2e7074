/*
 * Runs one step of settling the board: objectives are refreshed, ready pieces act, and the changed
 * cells are matched and destroyed. The steps share their state through work(), where destruction
 * leaves the columns it has emptied. If there are such columns, control passes to the cascade; if
 * not, the step may close the action. Flags in moveState() keep that closing from happening twice.
 */
#include "board/matching/resolution.h"

#include "board/flow/end_of_move.h"
#include "board/hazards/colour_generators.h"
#include "board/matching/arrivals.h"
#include "board/matching/matched_cells.h"
#include "board/matching/specials.h"
#include "board/model/block_manager.h"
#include "board/model/cascade.h"
#include "board/model/top_schedule.h"
#include "board/move_state.h"
#include "board/objectives/objectives.h"
#include "board/objectives/releases.h"
#include "board/outcome.h"
#include "board/powers/disco.h"
#include "board/work_lists.h"
#include "core/constants.h"
#include "core/game_editor.h"

namespace puffmere {
namespace {

// A line of more than nine makes nothing, and spares the cell from which it was found.
constexpr std::size_t longestRun = 8;

// A line of three earns a special only while the disco mode is on, and then a random one.
std::optional<PowerType> specialFor(MatchShape shape) {
    switch (shape) {
        case MatchShape::Five: return PowerType::Butterfly;
        case MatchShape::Crossing: return PowerType::Wrapper;
        case MatchShape::Four: return randomStripe();
        default: return disco().onFireOn ? std::optional(randomPower()) : std::nullopt;
    }
}

// Needs at least one run. A run leaves out the cell it was found from, so a plain match of three
// arrives as two cells and gets its third by the push_back. When a special is made, the cell is
// handed to specials() instead.
Routine resolveMatch(BlockManager* cell, Runs runs, int specialCase) {
    if (runs.size() > 1 || runs.front().size() <= longestRun) {
        if (const std::optional<PowerType> type = specialFor(shapeOf(runs))) {
            co_await specials().AddPowerEffectToProperCandy(cell, *type, runs, false);
        } else {
            runs.front().push_back(cell);
        }
    }
    for (const CellList& run : runs) {
        matchedCells().addToMatchedBlock(run, true);
        co_await matchedCells().UpdateMatchBlocks(specialCase);
    }
}

// One pass for each shape, so that a line of three never takes a piece that a better shape needs. The last pass takes
// whatever is left.
Routine matchChangedCells(CellList changed, int specialCase) {
    // Both parameters are copies, because work().affectedBlock may change while the destructions
    // are awaited.
    CellList doneBlocks;
    for (const MatchShape pass : {MatchShape::Five, MatchShape::Crossing, MatchShape::Four, MatchShape::Three}) {
        const bool isLastPass = pass == MatchShape::Three;
        for (BlockManager* cell : changed) {
            if (!cell->_Candy || doneBlocks.contains(cell)) continue;
            const Runs runs = GetAllMatchedAdjacentCandys(cell, &topSchedule().arrivals());
            if (!isLastPass) {
                // A cell with no run at all passes this test and is marked done in the first pass.
                // A cell whose shape belongs to another pass is left unmarked, to be looked at
                // again.
                if (!runs.empty() && shapeOf(runs) != pass) continue;
                // Marked before anything is destroyed, so that no later pass starts from a cell of
                // this match, even if a special now stands there.
                doneBlocks.add(cell);
                for (const CellList& run : runs) doneBlocks.addAll(run);
            }
            if (!runs.empty()) co_await inlined(resolveMatch(cell, runs, specialCase));
        }
    }
}

// Called after the ready pieces have acted, so that cells queued by them are matched in this same
// step.
void takeInQueuedCells() {
    if (work().affectedBlockTemp.empty()) return;
    work().checkColumns = true;
    work().affectedBlock.addAll(std::exchange(work().affectedBlockTemp, {}));
}

void endAction() {
    MoveState& state = moveState();
    // Later calls do nothing until the flag is reset elsewhere.
    if (std::exchange(state.finishMoveCalled, true)) return;
    bool countMove = false;
    if (std::exchange(state.boardGenerateMove, false)) {
        GameEditor::isReturnedToEpisode = true;
        topSchedule().queueDueEntries();
    } else {
        // A move is counted unless the board made it itself or checkAgainAfterMove asked for
        // another look. That request is used up here.
        countMove = !std::exchange(state.checkAgainAfterMove, false);
    }
    endOfMove().start(endOfMove().afterMove(countMove, true));
}

}  // namespace

Routine Resolution::CheckMatchingAutoUpdatedBlocks(bool finishMove, bool fromTapTeddy) {
    const int specialCase = fromTapTeddy ? teddyMatch : 0;
    moveState().beginStep();
    co_await inlined(refreshObjectives());
    co_await inlined(letReadyPiecesAct(specialCase));
    takeInQueuedCells();
    co_await inlined(matchChangedCells(work().affectedBlock, specialCase));

    // finishMove goes along with the cascade, so closing the action is left to a later step and
    // must not happen here too.
    if (!work().affectedColumns.empty()) {
        co_await cascade().CheckAllAffectedColumns(finishMove, false);
        co_return;
    }
    // Before the end of the move begins, whose first steps may already change cells.
    work().affectedBlock.clear();
    if (finishMove) endAction();
}

Routine Resolution::refreshObjectives() {
    objectives().refreshTargets();
    // The generators spray once a move; hits that they take later in it are forgotten.
    if (std::exchange(doneCheckingColorGenerator, true)) {
        colourGenerators().affectedColorGenerator.clear();
    } else {
        co_await colourGenerators().checkForColorGenerator();
    }
    co_await releases().checkForGummyObjectiveCompletion();
    co_await releases().checkForPrincessObjectiveCompletion();
    objectives().refreshOrders();
    // Asked last, so that what the releases have just completed is already counted.
    if (!objectives().anyPending()) outcome().gameComplete = true;
}

}  // namespace puffmere
