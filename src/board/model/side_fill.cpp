/*
 * Fills empty cells from their upper left or upper right neighbour, in passes that repeat until no
 * further cells turn up. Each slide starts routines, all under one name, that settle the giver's
 * and the receiver's columns: pieces drop, new ones enter at open cells, and cells that stay
 * blocked go to EmptyBlockTopStackTemp, which feeds the next pass. Only when that list is empty
 * and no such routine runs do rockets and locks act and the board get resolved.
 */
#include "board/model/side_fill.h"

#include "board/matching/resolution.h"
#include "board/model/cell_groups.h"
#include "board/model/column.h"
#include "board/model/grid.h"
#include "board/model/locks.h"
#include "board/model/movement.h"
#include "board/model/refill.h"
#include "board/model/rockets.h"
#include "board/model/teleports.h"
#include "board/model/walls.h"
#include "board/work_lists.h"

namespace puffmere {
namespace {

constexpr float slideTime = 0.07f;
constexpr std::string_view arranging = "arranging";

bool canGive(const BlockManager* from, const BlockManager* to) {
    return from && from->_Candy && from->isPlayable() && !from->holds(kinds::fixed) &&
           !walls().checkForStickBlock(to, from);
}

// Null ends the loop in fill: the cell is filled, closed to pieces, or has no neighbour that may
// give.
BlockManager* giverFor(BlockManager* cell, bool leftFirst) {
    if (cell->_Candy || !cell->isPlayable() || cellGroups().keepsPiecesOut(cell)) return nullptr;
    std::array sides{cell->_LeftUpperAdjacentBlock, cell->_RightUpperAdjacentBlock};
    if (!leftFirst) std::ranges::reverse(sides);
    for (BlockManager* side : sides) {
        if (canGive(side, cell)) return side;
    }
    return nullptr;
}

BlockManager* placeToSlideOnTo(BlockManager* cell) {
    for (BlockManager* below : {cell->_LeftDownAdjacentBlock, cell->_RightDownAdjacentBlock}) {
        if (!below || below->_Candy || !below->isPlayable() || !canGive(cell, below)) continue;
        return cellGroups().keepsPiecesOut(below) ? nullptr : below;
    }
    return nullptr;
}

}  // namespace

Routine SideFill::checkForSideFill(bool finishMove, bool fromTapTeddy) {
    CellList cells = std::exchange(EmptyBlockTopStack, {});
    std::ranges::reverse(cells);
    do {
        co_await inlined(fillAll(std::move(cells)));
        // A piece that slid on after the resolution had looked would never be matched.
        co_await until([this] { return !EmptyBlockTopStackTemp.empty() || !isRunning(arranging); });
        // Emptied before the pass starts, so that whatever the routines collect during it makes up
        // the next one.
        cells = std::exchange(EmptyBlockTopStackTemp, {});
    } while (!cells.empty());

    if (std::exchange(work().checkColumns, false)) {
        for (int column = 0; column < grid().TotalColumnCount; ++column) work().affectedColumns.add(column);
    }
    co_await inlined(rockets().fireAll());
    co_await inlined(locks().blastAll());
    co_await resolution().CheckMatchingAutoUpdatedBlocks(finishMove, fromTapTeddy);
}

Routine SideFill::fillAll(CellList cells) {
    for (BlockManager* cell : cells) {
        // An earlier slide or refill may have filled a listed cell in the meantime.
        if (!cell->_Candy) co_await inlined(fill(cell));
    }
}

// What it receives may drop or slide on, so a cell can be empty again and again. The sides take turns.
Routine SideFill::fill(BlockManager* cell) {
    for (bool leftFirst = true; BlockManager* giver = giverFor(cell, leftFirst); leftFirst = !leftFirst) {
        slide(giver, cell);
        co_await seconds(slideTime);
        startArranging(cell, true);
    }
}

void SideFill::slide(BlockManager* from, BlockManager* to) {
    AddCandyToPosition(from->release(), to, false, quickMoveTime);
    // The gap left behind is closed from the giver's own column; false keeps anything from sliding
    // on diagonally from there.
    startArranging(from, false);
}

void SideFill::startArranging(BlockManager* cell, bool doCheckNextEmpty) {
    start(ArrangeThisColumn(cell, doCheckNextEmpty), arranging);
}

Routine SideFill::ArrangeThisColumn(BlockManager* CurrentColumnBlock, bool doCheckNextEmpty) {
    std::vector<Column> columns;
    if (const TeleportRoute* chain = teleports().chainThrough(CurrentColumnBlock))
        columns.push_back(Column::ofChain(*chain));
    columns.push_back(Column::ofBoard(CurrentColumnBlock->_ColumnID));

    for (const Column& column : columns) {
        // Falling straight comes before sliding: the piece goes on diagonally only where settling
        // dropped nothing. The routine started for the cell below then does the same there, so a
        // piece can descend a staircase one step at a time.
        if (settle(column) || !doCheckNextEmpty) continue;
        BlockManager* below = placeToSlideOnTo(CurrentColumnBlock);
        if (!below) continue;
        slide(CurrentColumnBlock, below);
        co_await seconds(slideTime);
        startArranging(below, true);
    }
}

bool SideFill::settle(const Column& column) {
    // A teleport may lead upwards; a piece that could pass it any number of times might circle for ever.
    const ColumnScan scan = scanColumn(column.describe(), [&](Drop drop) {
        // A drop that meets no teleport passes at once and uses nothing up. One through a teleport
        // enters its piece in the list, and the same piece is refused a second passage until
        // beforeStep clears it.
        return !column.passesTeleport(drop) || teleports().DoneTeleportForThisCol.add(column.cells[drop.from]->_Candy);
    });
    for (const Drop drop : scan.drops) column.makeDrop(drop, quickMoveTime);
    for (BlockManager* cell : column.cellsAt(scan.open)) AddNewCandySideFill(cell);
    collectForSideFill(column.cellsAt(scan.blocked), EmptyBlockTopStackTemp);
    return !scan.drops.empty();
}

}  // namespace puffmere
