/*
 * Takes pieces off the board or swaps them between cells, and finds the cells where a creature's
 * turn can start or end. The model changes at once, while tweens and delayed callbacks show the
 * change over time. What has changed is passed on through work(): affectedColumns takes the
 * columns with a gap to fill, affectedBlockTemp the cells to match again. tradeThroughTeleport is
 * the slow one, and makes its trade between its two slides.
 */
#include "board/creatures/turns.h"

#include <ranges>

#include "board/matching/matched_cells.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/model/piece_lists.h"
#include "board/model/piece_pool.h"
#include "board/model/teleports.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "engine/render/grouping.h"

namespace puffmere {
namespace {

constexpr float swallowTime = 0.2f;
constexpr float airborneDepth = -6;  // a high arc passes over the display
constexpr float teleportSlideTime = 0.5f;

void slide(Piece& piece, Vec2 from, Vec2 to, Ease ease) {
    // A tween that still ran would pull the piece away from the position set here.
    piece.stopMoving();
    piece.hideInPortals(true);
    piece.object().setXY(from);
    moveTo(piece, to, teleportSlideTime).ease(ease).named(Piece::travel);
}

}  // namespace

void eatPiece(BlockManager* cell, float delay) {
    const Ref<Piece> eaten = cell->release();
    if (!eaten) return;
    work().affectedColumns.add(cell->_ColumnID);
    pieceLists().forget(eaten);
    // The callback keeps its own reference, since the cell has already let go of the piece and may
    // hold another one before the delay is over.
    eaten->after(delay, [eaten] {
        piecePool().RecycleThisCandy(eaten);
        scaleTo(eaten, 0.f, swallowTime).ease(Ease::InBack);
    });
}

void setAirborne(Object& look, bool airborne) {
    look.position.z = airborne ? airborneDepth : 0;
    // The nearest of these counts, and no mask belongs to this one.
    look.getOrAdd<Masked>().setEnabled(airborne);
}

void tradePieces(BlockManager* a, BlockManager* b) {
    const Ref<Piece> piece = a->release();
    a->receive(b->release());
    b->receive(piece);
    for (BlockManager* cell : {a, b}) {
        work().affectedBlockTemp.add(cell);
        // A creature can hang over an empty cell, but the piece that takes its place must fall.
        const BlockManager* below = cell->_DownAdjacentBlock;
        if (below && !below->_Candy) work().affectedColumns.add(cell->_ColumnID);
    }
}

BlockManager* acrossTeleport(BlockManager* cell, Way way) {
    BlockManager* farEnd = nullptr;
    for (const TeleportRoute& chain : teleports().chains()) {
        // Ends come in pairs, entrance before exit. With ends A, B, C, D the way down leads from A
        // to B and from C to D, the way up from D to C, and B has no way down. Comparing entry + 1
        // also copes with an empty chain and leaves out an unpaired last end.
        for (std::size_t entry = 0; entry + 1 < chain.ends.size(); entry += 2) {
            if (way == Way::Down && chain.ends[entry] == cell) farEnd = chain.ends[entry + 1];
            if (way == Way::Up && chain.ends[entry + 1] == cell) farEnd = chain.ends[entry];
        }
    }
    return farEnd;
}

Routine tradeThroughTeleport(BlockManager* startBlock, BlockManager* endBlock, Way way) {
    const Vec2 ahead{0, way == Way::Down ? -ObjectBaseScale : ObjectBaseScale};
    const Vec2 nearMouth = startBlock->position() + ahead;
    const Vec2 farMouth = endBlock->position() - ahead;
    // Both cells must hold a piece. The references are taken now, because after the trade each
    // cell holds the other's piece.
    const Ref<Piece> traveller = startBlock->_Candy;
    const Ref<Piece> other = endBlock->_Candy;

    slide(*traveller, startBlock->position(), nearMouth, Ease::InOutSine);
    slide(*other, endBlock->position(), farMouth, Ease::InOutSine);
    PlayClip("teddyMoveInTeleport");
    co_await seconds(teleportSlideTime);

    // The slide sets its start position itself, so each piece jumps from the mouth it went into to
    // the other one, and comes out there.
    slide(*traveller, farMouth, endBlock->position(), Ease::OutCubic);
    slide(*other, nearMouth, startBlock->position(), Ease::OutCubic);
    tradePieces(startBlock, endBlock);
    co_await seconds(teleportSlideTime);
    traveller->hideInPortals(false);
    other->hideInPortals(false);
}

BlockManager* endOfColumn(int column, Way way) {
    // This leans on the order of CellCode: only codes that come after JamSource count as an end.
    const auto isEnd = [](const BlockManager* cell) { return cell->_BlockType > CellCode::JamSource; };
    const CellList& cells = grid().column(column);
    if (way == Way::Down) {
        const auto end = std::ranges::find_if(cells | std::views::reverse, isEnd);
        return end == cells.rend() ? nullptr : *end;
    }
    const auto end = std::ranges::find_if(cells, isEnd);
    return end == cells.end() ? nullptr : *end;
}

CellList lowestFirst(PieceKind kind) {
    CellList cells =
        grid().cellsWhere([kind](const BlockManager* cell) { return cell->isPlayable() && cell->holds(kind); });
    std::ranges::reverse(cells);
    return cells;
}

}  // namespace puffmere
