/*
 * Waits on the player's turn, then pulses the pieces of one possible move, rests them and begins
 * again. StartHint and StopHint steer a single routine by its name, so a new start replaces a wait
 * in progress. Pulsing pieces are kept in highlighted_ until StopPossibleMoves takes them out and
 * puts them back to rest. A board without a move ends the routine in favour of a shuffle.
 */
#include "board/matching/hint.h"

#include "board/game_process.h"
#include "board/help_state.h"
#include "board/input_gate.h"
#include "board/matching/move_finder.h"
#include "board/model/grid.h"
#include "board/model/shuffle.h"
#include "board/outcome.h"
#include "core/constants.h"
#include "core/preference_keys.h"
#include "core/profile.h"

namespace puffmere {
namespace {

constexpr float hintTime = 3;
constexpr float highlightTime = 5;
constexpr std::string_view hinting = "indicateMoveCall";

constexpr std::string_view pulse = "CandyHightLight";
constexpr Vec2 CandyBaseScale{1};
constexpr float pulseScale = 1.2f;
// Whole pulses fit into the highlight, so that it ends at rest.
constexpr float halfPulseTime = highlightTime / 12;

constexpr int tapLessonLevel = 3;
constexpr Vec3 handOffset{0.25f, 0, -8};

bool isPlayersTurn() { return inputGate().canBeSwiped() && !outcome().decided(); }

// Asks for a shuffle when there is no move, which starts the hint again when it is done.
MoveList movesOrShuffle() {
    MoveList moves = FindNextMovable();
    if (moves.empty()) boardShuffle().start(boardShuffle().ShuffleBoard(false));
    return moves;
}

}  // namespace

void Hint::StartHint() {
    teachTapping();
    StopPossibleMoves();
    restart(indicateMoveCall(), hinting);
}

void Hint::StopHint() {
    if (handForTapPower) std::exchange(handForTapPower, nullptr)->destroy();
    stop(hinting);
    StopPossibleMoves();
}

Routine Hint::indicateMoveCall() {
    co_await nextFrame();
    // A board without moves is shuffled at once, before any waiting. A closed input does not end
    // the routine here, since it may open during the wait; the check after the wait is the strict
    // one.
    if (isPlayersTurn() && movesOrShuffle().empty()) co_return;
    while (true) {
        co_await seconds(hintTime);
        if (!isPlayersTurn()) co_return;
        // Searched anew in each round, since the board may have changed during the wait.
        const MoveList moves = movesOrShuffle();
        if (moves.empty()) co_return;
        // A player's thinking time must not change what falls next.
        showMatch(decorRng().pick(moves));
        co_await seconds(highlightTime);
        StopPossibleMoves();
    }
}

void Hint::showMatch(const MatchMaker& possibleMovee) {
    CellList cells = possibleMovee.MatchingBlocks;
    // A line move pulses the three pieces that will match and not the one that makes way. A swap
    // of specials has no line, so both its pieces pulse; a tap pulses one.
    if (cells.empty() && possibleMovee.SwapingBlock) cells.push_back(possibleMovee.SwapingBlock);
    cells.push_back(possibleMovee.CurrentBlock);
    for (const BlockManager* cell : cells) {
        highlighted_.push_back(cell->_Candy);
        // Each leg takes 5/12 of a second, so a pulse out and back takes 5/6, and six of them fill
        // the 5 seconds.
        scaleTo(cell->_Candy, pulseScale, halfPulseTime).ease(Ease::InOutSine).pingPong().named(pulse);
    }
}

void Hint::StopPossibleMoves() {
    for (const Ref<Piece>& piece : std::exchange(highlighted_, {})) {
        // A piece that has lost the pulse keeps its scale, which something else may be driving by
        // now.
        if (!piece || !hasTween(piece, pulse)) continue;
        stopTweens(piece, pulse);
        piece->object().scale = CandyBaseScale;
    }
}

// Once ever, and only for a player who has not found out that specials can be tapped.
void Hint::teachTapping() {
    if (session().LevelNo != tapLessonLevel || help().helpIsOn || prefs::PowerBlastByTap.get() != 0) return;
    const CellList cells =
        grid().cellsWhere([](const BlockManager* cell) { return cell->holdsFree(kinds::stripesAndWrapper); });
    if (cells.empty()) return;
    showPowerTapAnim(decorRng().pick(cells));
    // Set only when there was a special to point at, so a board without one leaves the lesson for
    // a later start.
    prefs::PowerBlastByTap.set(1);
    preferences().saveSoon();
}

void Hint::showPowerTapAnim(const BlockManager* power) {
    handForTapPower = instantiate("Prefabs/GamePlay/HandAnimMove", gameProcess()._Temp);
    handForTapPower->name = "handForTapPower";
    handForTapPower->position = Vec3(power->position(), 0) + handOffset;
}

}  // namespace puffmere
