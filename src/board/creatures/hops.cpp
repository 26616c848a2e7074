/*
 * Plans hops and carries them out: planHops pairs hoppers with landing cells, redirect may change
 * a goal, and takeLandingCell moves the piece on the board at once while its look stays behind.
 * leap then flies the look to its goal, and refillLeftCell fills the cell left empty.
 */
#include "board/creatures/hops.h"

#include "board/creatures/turns.h"
#include "board/model/grid.h"
#include "board/model/piece_pool.h"
#include "board/work_lists.h"

namespace puffmere {
namespace {

constexpr float inflateTime = 0.3f;
constexpr float leapSwell = 1.4f;

}  // namespace

CellList landingCells() {
    return grid().cellsWhere(
        [](const BlockManager* cell) { return cell->_BlockType == CellCode::Plain && cell->holds(PieceKind::Plain); });
}

std::optional<std::vector<Hop>> planHops(CellList due, CellList landings, HopPolicy policy) {
    if (due.empty() || landings.empty()) return std::nullopt;
    if (landings.size() >= due.size()) {
        rng().shuffle(due);
        rng().shuffle(landings);
    } else if (policy.servesFirstOnShortage) {
        // Neither list is shuffled here, so the order of `due` decides who hops.
        due.resize(landings.size());
    } else {
        return std::nullopt;
    }

    // This comes after the count was checked, so there may now be fewer landings than hoppers, and
    // the plan can even be empty.
    if (policy.avoidsLowerRight) {
        for (const BlockManager* cell : due) {
            landings.remove(cell->_RightAdjacentBlock);
            landings.remove(cell->_DownAdjacentBlock);
            landings.remove(cell->_RightDownAdjacentBlock);
        }
    }

    std::vector<Hop> hops;
    std::span<BlockManager* const> untaken = landings;
    for (BlockManager* cell : due) {
        // Each hop uses 1 + extraCells landings. With 7 landings and 2 extras, two hops take 6,
        // and the one left over is too few for a third.
        if (untaken.size() <= policy.extraCells) break;
        const auto extras = untaken.subspan(1, policy.extraCells);
        hops.push_back({cell, untaken.front(), {extras.begin(), extras.end()}});
        untaken = untaken.subspan(1 + policy.extraCells);
    }
    return hops;
}

void redirect(Hop& hop, std::optional<CellPos> landing) {
    BlockManager* cell = landing ? grid().find(*landing) : nullptr;
    // Otherwise the planned goal stands.
    if (cell && cell->isPlayable() && !cell->holds(kinds::fixed)) hop.endBlock = cell;
}

Ref<Object> takeLandingCell(const Hop& hop, float eatenAfter) {
    // The old piece has to go before the cell receives the hopper.
    eatPiece(hop.endBlock, eatenAfter);
    const Ref<Piece> hopper = hop.startBlock->release();
    hop.endBlock->receive(hopper);
    work().affectedBlockTemp.add(hop.startBlock);
    work().affectedBlockTemp.add(hop.endBlock);

    Object& object = hopper->object();
    stopTweens(object);
    object.scale = Vec2(1);
    object.position = {hop.endBlock->position(), 0};

    const Ref<Object> look = hopper->look();
    stopTweens(look);
    // Cancels the object's jump to the new cell: from x = 1 to x = 3 the look gets an offset of -2
    // and still appears at the start.
    look->setXY(hop.startBlock->position() - hop.endBlock->position());
    setAirborne(*look, true);
    return look;
}

void refillLeftCell(BlockManager* cell) {
    // Another hopper may have landed here in the meantime, and it keeps the cell.
    if (cell->_Candy) return;
    cell->receive(piecePool().GetNewCandy());
    Object& balloon = cell->_Candy->object();
    balloon.position = {cell->position(), 0};
    balloon.scale = Vec2(0);
    scaleTo(balloon, 1.f, inflateTime).ease(Ease::OutBack);
}

void leap(Object& look, Vec2 goal) {
    flyInArc(look, look.parent()->worldTransform().point(goal), arcs::SlerpTestSpider);
    scaleTo(look, leapSwell, leapTime / 2).ease(Ease::OutCirc);
    // Delayed by half the leap, so that the two scalings follow each other and don't compete.
    scaleTo(look, 1.f, leapTime / 2).ease(Ease::InCirc).delay(leapTime / 2);
}

}  // namespace puffmere
