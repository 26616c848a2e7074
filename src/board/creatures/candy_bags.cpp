/*
 * Moves the candy bags down the board and out at the bottom. checkForCandyBag takes each bag at
 * the end of a column, shows it leaving and hands its colour back to the top schedule.
 * MoveCandyBag gives each bag at most one step, in which it trades places with another piece. It
 * does so in two passes: through a teleport or straight down first, then also diagonally for those
 * that were stuck. The passes report through the member affected whether the board has to settle.
 */
#include "board/creatures/candy_bags.h"

#include "board/creatures/turns.h"
#include "board/game_process.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/model/movement.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "board/model/top_schedule.h"
#include "board/model/walls.h"
#include "board/setup/cell_fixtures.h"
#include "board/sounds.h"
#include "board/work_lists.h"

namespace puffmere {
namespace {

constexpr float exitTime = 0.5f;
constexpr float exitInterval = 0.1f;
constexpr Vec2 intoHatch{0, -0.45f};
constexpr float stepTime = 0.2f;
constexpr float stepLift = 0.1f;
constexpr float bagSwell = 1.5f;
constexpr float otherShrink = 0.5f;
constexpr float swellTime = 0.15f;
constexpr float recoverTime = 0.1f;
constexpr float settleAfter = 0.5f;

bool canReplacedByCandyBag(const BlockManager* b) {
    // Accepts null, so a missing neighbour or teleport exit can be passed in unchecked.
    return b && b->isPlayable() && b->_Candy && !b->holds(kinds::refusesBags);
}

bool isAtExit(BlockManager* cell) {
    // A bag above a teleport is not at an exit, since its next step leads through it.
    return cell && cell->isPlayable() && cell->holds(PieceKind::CandyBag) && !acrossTeleport(cell, Way::Down);
}

void showExit(const BlockManager* cell) {
    if (const Ref<Object> hatch = cell->_Block->find(fixtureNames::candyBagExit)) {
        Object& flash = hatch->child("tedy_teleporter_flash");
        flash.hide();
        flash.show();
    }
    // The copy plays the exit, because sendBackToTop recycles the piece right afterwards. It is
    // made before the piece is hidden.
    Object& copy = cell->_Candy->copyLook(gameProcess()._Temp);
    cell->_Candy->setVisible(false);
    moveBy(copy, intoHatch, exitTime).ease(Ease::InSine);
    scaleTo(copy, 0.f, exitTime).ease(Ease::InBack).thenDestroy();
    PlayClip("teddyMoveInTeleport");
}

void sendBackToTop(BlockManager* cell) {
    const Ref<Piece> bag = cell->release();
    pieceLists().candyBagList.remove(bag);
    // The colour is read before the piece goes back to the pool.
    topSchedule().returnCandyBag(bag->colour);
    piecePool().RecycleThisCandy(bag);
    work().affectedColumns.add(cell->_ColumnID);
}

BlockManager* diagonalStep(const BlockManager* cell) {
    CellList free{cell->_LeftDownAdjacentBlock, cell->_RightDownAdjacentBlock};
    std::erase_if(free, std::not_fn(canReplacedByCandyBag));
    return free.empty() ? nullptr : rng().pick(free);
}

void pulse(Piece& piece, float scale) {
    scaleTo(piece, scale, swellTime);
    // The delay makes the two tweens follow each other: full swell at 0.15 s, normal size at 0.25
    // s.
    scaleTo(piece, 1.f, recoverTime).delay(swellTime);
}

void stepDown(BlockManager* from, BlockManager* to) {
    from->_Candy->object().position.z -= stepLift;
    pulse(*from->_Candy, bagSwell);
    pulse(*to->_Candy, otherShrink);
    movement().SetObjectInBlock(from->_Candy, to, stepTime);
    movement().SetObjectInBlock(to->_Candy, from, stepTime);
    PlayClip("teddyOneStepDown");
    // Traded last, because the lines above still find both pieces by their old cells.
    tradePieces(from, to);
}

}  // namespace

Routine CandyBags::checkForCandyBag() {
    bool anyLeft = false;
    for (int column = 0; column < grid().TotalColumnCount; ++column) {
        BlockManager* cell = endOfColumn(column, Way::Down);
        if (!isAtExit(cell)) continue;
        anyLeft = true;
        showExit(cell);
        sendBackToTop(cell);
        co_await seconds(exitInterval);
    }
    if (!anyLeft) co_return;
    // The last bag left 0.1 s earlier, so its 0.5 s exit is over when the board settles.
    co_await seconds(settleAfter);
    co_await inlined(settleBoard());
}

Routine CandyBags::MoveCandyBag() {
    affected = false;
    // Lowest first, so a lower bag has had its turn before the one above it looks for room.
    co_await inlined(movingCandyBagProcess(lowestFirst(PieceKind::CandyBag), false));
    if (!affected) co_return;
    co_await seconds(settleAfter);
    co_await inlined(settleBoard());
}

Routine CandyBags::movingCandyBagProcess(CellList candyBagBlocks, bool checkingAgain) {
    CellList deferred;
    for (BlockManager* cell : candyBagBlocks) {
        // Earlier steps and waits may have changed the cell since the list was made.
        if (!cell->holds(PieceKind::CandyBag)) continue;
        // One that has only just come in sits out a turn.
        if (std::exchange(cell->_Candy->values.fromTop, false)) continue;

        if (BlockManager* exit = acrossTeleport(cell, Way::Down); canReplacedByCandyBag(exit)) {
            affected = true;
            co_await inlined(tradeThroughTeleport(cell, exit, Way::Down));
            continue;
        }
        BlockManager* next = cell->_DownAdjacentBlock;
        if (!canReplacedByCandyBag(next) || walls().StickInbetween(cell, next)) {
            // A bag above a wall gets no step in the first pass and is deferred. In the second it
            // tries straight down again, then a diagonal.
            next = checkingAgain ? diagonalStep(cell) : nullptr;
        }
        if (next) {
            affected = true;
            stepDown(cell, next);
        } else if (!checkingAgain) {
            deferred.push_back(cell);
        }
    }
    // Ends after one repeat, since the second pass defers nothing.
    if (!deferred.empty()) co_await inlined(movingCandyBagProcess(deferred, true));
}

}  // namespace puffmere
