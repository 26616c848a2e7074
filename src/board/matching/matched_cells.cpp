#include "board/matching/matched_cells.h"

#include "board/destruction/cell_damage.h"
#include "board/destruction/destruction.h"
#include "board/events.h"
#include "board/flow/end_of_move.h"
#include "board/input/board_input.h"
#include "board/input_gate.h"
#include "board/model/block_manager.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/outcome.h"
#include "board/powers/disco.h"
#include "board/setup/level_colours.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "level/level_document.h"

namespace puffmere {

void MatchedCells::addToMatchedBlock(const CellList& blockToAdd, bool checkForAdjacent, bool matchFromSwiped) {
    if (blockToAdd.empty()) return;
    CellList matched;
    for (BlockManager* cell : blockToAdd) {
        if (work().matchedBlock.contains(cell)) continue;
        if (codes::shieldsFromMatch.contains(cell->_BlockType)) {
            cellDamage().blocksToDowngradeLayered.add(cell);
        } else {
            work().matchedBlock.push_back(cell);
            matched.push_back(cell);
        }
    }
    // A copy, since a hit may set off a blast that lists further layered cells.
    CellList hit = cellDamage().blocksToDowngradeLayered;
    hit.addAll(matched);
    for (BlockManager* cell : hit) cellDamage().DowngradeBlockEnergy(cell, checkForAdjacent, HitSource::Match);
    chargeDisco(blockToAdd.front(), matchFromSwiped);
}

void MatchedCells::chargeDisco(const BlockManager* first, bool matchFromSwiped) {
    if (outcome().decided() || outcome().askedOnce) return;
    const PartySettings& party = level().party;
    // A blast set off by the first run of a crossing may already have emptied the second.
    const bool isPartyColour = first->_Candy && first->_Candy->colour == levelColours().randomColorForOnFire;
    const bool counts = party.onFireCondition == OnFireCondition::EveryMatch ||
                        (party.onFireCondition == OnFireCondition::SwapOfColour && matchFromSwiped && isPartyColour);
    if (!counts || ++onFireCounter < party.totalMatchForOnFire) return;
    onFireCounter = 0;
    disco().start(disco().StartOnFire(false));
}

Routine MatchedCells::UpdateMatchBlocks(int specialCase, float delay) {
    const CellList& matchedBlock = work().matchedBlock;
    if (matchedBlock.empty()) co_return;
    boardInput().ClearTappedObjects();
    if (specialCase == teddyMatch) spendTeddyMove();
    work().haveMatch = true;
    playMatchSound();

    for (std::size_t index = 0; index < matchedBlock.size(); ++index) {
        BlockManager* cell = matchedBlock[index];
        if (outcome().skipedLevelCompleteProcess) {
            inputGate().leaveSkippedFinale();
            co_return;
        }
        if (!cell->_Candy) continue;
        if (delay >= 0) co_await seconds(delay);
        const bool isLast = index + 1 == matchedBlock.size();
        const RoutineHandle destroying = destruction().start(destruction().DestroyThisCandy(cell, specialCase));
        if (isLast && delay != withoutWaiting) co_await destroying;
        work().affectedColumns.add(cell->_ColumnID);
    }
}

Routine MatchedCells::destroy(CellList cells, int specialCase) {
    addToMatchedBlock(cells, false);
    return UpdateMatchBlocks(specialCase);
}

void MatchedCells::playMatchSound() {
    const bool allCollected = std::ranges::all_of(work().matchedBlock, [](const BlockManager* cell) {
        return !cell->_Candy || objectives().isOpen(orderFor(cell->_Candy->colour));
    });
    bool& played = allCollected ? pingForCollectSound : pingForMatchSound;
    if (!std::exchange(played, true)) PlayClip(allCollected ? "MatchClipCollect" : "MatchClip");
}

void MatchedCells::spendTeddyMove() {
    if (moves().totalMoves == -1 || std::exchange(teddyMoveSpent_, true)) return;
    // The label runs one move ahead of the counter, so it goes first.
    moves().updateMovesCountText(true);
    moves().reduceMoveCounter();
    boardEvents().moveCounted.raise();
}

// The end of a teddy's tap counts no move, so it does not notice that the last one has gone. By now everything
// that the match collected has been counted.
void MatchedCells::onActionClosed() {
    if (std::exchange(teddyMoveSpent_, false) && moves().moveCounter <= 0) endOfMove().lose();
}

}  // namespace puffmere
