/*
 * Fills empty cells with balloons from the pool. The three ways in differ in where the piece
 * starts: stacked above the column, one cell above the top row, or in the cell itself. The cell
 * takes the piece while it is still moving, and the top schedule is told of those from above. Last
 * comes enter, which may recolour the piece and reports it to the cascade.
 */
#include "board/model/refill.h"

#include "board/matching/runs.h"
#include "board/model/cascade.h"
#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/kind_sets.h"
#include "board/model/movement.h"
#include "board/model/piece_pool.h"
#include "board/model/teleports.h"
#include "board/model/top_schedule.h"
#include "board/setup/level_colours.h"
#include "board/work_lists.h"

namespace puffmere {
namespace {

constexpr float inflateTime = 0.2f;

bool takesNewPiece(BlockManager* cell) { return !cell->_Candy && !cellGroups().keepsPiecesOut(cell); }

Ref<Piece> newPieceAt(Vec2 position) {
    const Ref<Piece> piece = piecePool().GetNewCandy();
    piece->object().setXY(position);
    return piece;
}

// A new piece is kept from lining up where it lands, and again once every column has settled.
void enter(BlockManager* cell) {
    // Reads the piece from the cell, so the cell must have received it before.
    keepFromLining(cell);
    cascade().noteNewcomer(cell);
}

// New pieces start above any plus cell of the column, so that they pass through it.
BlockManager* cellToStackOn(BlockManager* highestEmpty) {
    // Climbs to a closed gap or the end of the column, and the last plus cell met on the way, the
    // highest, wins.
    BlockManager* base = highestEmpty;
    for (BlockManager* above = highestEmpty->_UpAdjacentBlock; above && above->_BlockType != CellCode::ClosedGap;
         above = above->_UpAdjacentBlock) {
        if (cellGroups().PlusPowerBlocks.contains(above)) base = above;
    }
    return base;
}

}  // namespace

void keepFromLining(BlockManager* cell) {
    const Ref<Piece> piece = cell->_Candy;
    if (cascade().calmsRefills() && piece && piece->kind == PieceKind::Plain) takeColourOutOfLines(cell);
}

// One of the level's colours if any will do, else any other. A cell meets at most six pairs of neighbours, so one of
// the seven colours always fits.
void takeColourOutOfLines(BlockManager* cell) {
    const Ref<Piece> piece = cell->_Candy;
    if (!piece || !kinds::recolourable.contains(piece->kind) || GetAllMatchedAdjacentCandys(cell).empty()) return;

    std::vector<Colour> level = levelColours().ColorComb();
    std::vector<Colour> others;
    std::ranges::copy_if(allColours, std::back_inserter(others),
                         [&](Colour colour) { return std::ranges::count(level, colour) == 0; });
    rng().shuffle(level);
    rng().shuffle(others);
    // The level's own colours are tried first. Each try really recolours the piece, because the
    // search for lines looks at the board as it stands; the first colour without a line stays.
    for (const auto* colours : {&level, &others}) {
        for (const Colour colour : *colours) {
            piecePool().changeCandyColor(piece, colour, true);
            if (GetAllMatchedAdjacentCandys(cell).empty()) return;
        }
    }
}

void AddNewCandy(const CellList& EmptyBlocks, const TeleportRoute* chain) {
    if (EmptyBlocks.empty()) return;
    // The cells come lowest first, so the last is the highest.
    Vec2 spawnPoint = cellToStackOn(EmptyBlocks.back())->position();
    for (BlockManager* cell : EmptyBlocks) {
        if (!takesNewPiece(cell)) continue;
        // Raised for each new piece: the lowest cell's piece starts one cell above the base, the
        // next one two, and so they fall without overlapping. Skipped cells leave no gap.
        spawnPoint.y += ObjectBaseScale;
        const Ref<Piece> piece = newPieceAt(spawnPoint);
        // A cell outside the column in which the chain starts is reached through the teleport.
        // This branch has to list the cell and tell the schedule itself, which AddCandyToPosition
        // does for the other.
        if (chain && chain->path.front()->_ColumnID != cell->_ColumnID) {
            teleports().AddCandyToPositionThroughTeleport(piece, cell, *chain, BlockMoveTime);
            work().affectedBlock.add(cell);
            topSchedule().pieceEntered(cell);
        } else {
            AddCandyToPosition(piece, cell, true, BlockMoveTime);
        }
        enter(cell);
    }
}

void AddNewCandySideFill(BlockManager* EmptyBlock) {
    if (!takesNewPiece(EmptyBlock)) return;
    const Vec2 aboveColumn = grid().at(0, EmptyBlock->_ColumnID)->position() + Vec2(0, ObjectBaseScale);
    AddCandyToPosition(newPieceAt(aboveColumn), EmptyBlock, true, quickMoveTime);
    topSchedule().landArrivals();
    enter(EmptyBlock);
}

void NewCandy(BlockManager* EmptyBlock) {
    // Listed before the test, so the cell is looked at for matches even if it takes no piece.
    work().affectedBlock.add(EmptyBlock);
    if (!takesNewPiece(EmptyBlock)) return;
    const Ref<Piece> piece = newPieceAt(EmptyBlock->position());
    piece->object().scale = Vec2(0);
    scaleTo(piece, 1.f, inflateTime).ease(Ease::OutBack);
    AddCandyToPosition(piece, EmptyBlock, false, BlockMoveTime);
    enter(EmptyBlock);
}

void AddCandyToPosition(Ref<Piece> piece, BlockManager* target, bool cameFromTop, float time) {
    movement().MoveObjectToPosition(piece, target, time, 0, true);
    target->receive(piece);
    work().affectedBlock.add(target);
    if (cameFromTop) topSchedule().pieceEntered(target);
}

}  // namespace puffmere
