/*
 * Exchanges two pieces, with or without a check of what that brings about. A player's swap passes
 * from SwipeThisCandys to CheckMatchingForSwipedBlocks, which tries a combination of specials
 * first and runs second, then lets the cascade follow, swaps back or closes the move.
 * ReplaceThisCandys leaves out that check and hands both cells to the cascade. The count of swaps
 * in a row that made specials outlives the single swap.
 */
#include "board/matching/swaps.h"

#include "board/events.h"
#include "board/flow/end_of_move.h"
#include "board/help_state.h"
#include "board/input_gate.h"
#include "board/matching/combinations.h"
#include "board/matching/swap_matches.h"
#include "board/model/block_manager.h"
#include "board/model/cascade.h"
#include "board/model/movement.h"
#include "board/move_state.h"
#include "board/objectives/moves.h"
#include "board/objectives/score.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "core/constants.h"

namespace puffmere {
namespace {

// The dragged piece passes over the other one, which ducks.
constexpr float liftDepth = -0.1f;
constexpr float liftedScale = 1.5f;
constexpr float duckedScale = 0.5f;
constexpr float passTime = 0.15f;
constexpr float recoverTime = 0.1f;
constexpr float travelTime = 0.2f;
// Must outlast the travel (0.2) and the two scalings (0.15 + 0.1 = 0.25), so that the pieces are
// at rest when matches are looked for.
constexpr float swapTime = 0.3f;
constexpr float swapBackPause = 0.1f;

constexpr float reappearTime = 0.05f;
constexpr float swapPowerPause = 0.7f;

constexpr int fewMoves = 5;
constexpr int streakBonus = 200;
constexpr int longestStreak = 3;

void scaleWhilePassing(const Ref<Piece>& piece, float scale) {
    scaleTo(piece, scale, passTime);
    scaleTo(piece, 1.f, recoverTime).delay(passTime);
}

// Both cells must hold a piece. The two calls find each piece through its old cell, so the
// references change places last. The cells' codes can stay, as both cells are filled before and
// after.
void exchange(BlockManager* first, BlockManager* second, float time) {
    movement().SetObjectInBlock(first->_Candy, second, time);
    movement().SetObjectInBlock(second->_Candy, first, time);
    std::swap(first->_Candy, second->_Candy);
}

void endWithoutCount() { endOfMove().start(endOfMove().afterMove(false, true)); }

}  // namespace

Routine Swaps::SwipeThisCandys(BlockManager* startBlock, BlockManager* endBlock, bool doCheckForMatch, bool doReswipe) {
    if (doCheckForMatch && tutorialSwitches().showHelp) boardEvents().playerSwapped.raise(startBlock, endBlock);
    moveState().setVarBeforeMove();

    startBlock->_Candy->object().position.z += liftDepth;
    scaleWhilePassing(startBlock->_Candy, liftedScale);
    scaleWhilePassing(endBlock->_Candy, duckedScale);
    exchange(startBlock, endBlock, travelTime);
    co_await seconds(swapTime);

    // Either piece may have gone during the wait, and then there is nothing to check.
    if (doCheckForMatch && startBlock->_Candy && endBlock->_Candy) {
        start(CheckMatchingForSwipedBlocks(startBlock, endBlock, doReswipe));
    } else {
        endWithoutCount();
    }
}

Routine Swaps::ReplaceThisCandys(BlockManager* startBlock, BlockManager* endBlock) {
    inputGate().DisableGameInput();
    const std::array cells{startBlock, endBlock};
    // A scaling still under way would fight with the one started below.
    for (const BlockManager* cell : cells) stopTweens(cell->_Candy);
    co_await endOfFrame();

    for (const BlockManager* cell : cells) scaleTo(cell->_Candy, 1.f, reappearTime);
    exchange(startBlock, endBlock, 0);
    co_await nextFrame();

    for (BlockManager* cell : cells) work().affectedBlockTemp.add(cell);
    co_await seconds(swapPowerPause);
    co_await cascade().CheckAllAffectedColumns(false, false);
    co_await endOfMove().afterMove(false, true);
}

// Whether both are wrappers is noted before anything fires, since the blasts may take the pieces
// away.
Routine Swaps::CheckMatchingForSwipedBlocks(BlockManager* startBlock, BlockManager* endBlock, bool doReSwipe) {
    const SwappedCells cells{startBlock, endBlock};
    // Wrappers show the move as spent before their first blast, and spend it even if the second finds nothing.
    const bool isWrapperPair = startBlock->holds(PieceKind::Wrapper) && endBlock->holds(PieceKind::Wrapper);

    // A combination rules out the swap back, whatever it hits, and the runs through the two cells
    // are not looked for.
    if (const Combination* combination = combinationOf(cells)) {
        doReSwipe = false;
        co_await inlined(fire(*combination, cells));
    } else {
        SwapMatches matches(cells);
        co_await inlined(matches.resolve());
        if (matches.changedBoard()) doReSwipe = false;
        // Combinations and swaps without an ordinary run leave the streak as it stands; they
        // neither extend nor break it.
        if (matches.foundRun()) rewardStreak(matches.madeSpecialFromShape());
    }

    if (isWrapperPair) {
        co_await cascade().CheckAllAffectedColumns(true, false);
    } else if (!work().affectedColumns.empty()) {
        if (moves().moveCounter <= fewMoves) PlayClip("MatchClipFiveRemain");
        moves().updateMovesCountText(true);
        co_await cascade().CheckAllAffectedColumns(true, false);
    } else if (doReSwipe) {
        PlayClip("WrongMatchClip");
        co_await seconds(swapBackPause);
        // With both flags off it neither checks nor swaps again; otherwise a failed swap would go
        // back and forth without end.
        start(SwipeThisCandys(startBlock, endBlock, false, false));
    } else {
        // No resolution step follows, and without this the cells that were hit would ignore the next swap.
        moveState().beginStep();
        endWithoutCount();
    }
}

// The first special of a streak earns nothing extra, the second 200 and the third 400, after which
// the count starts over: five in a row give 0, 200, 400, 0, 200. A run of plain threes sets it
// back to 0.
void Swaps::rewardStreak(bool isPowerGenerated) {
    contPowerCount = isPowerGenerated ? contPowerCount + 1 : 0;
    if (contPowerCount > 1) score().AddScore(streakBonus * (contPowerCount - 1));
    if (contPowerCount == longestStreak) contPowerCount = 0;
}

}  // namespace puffmere
