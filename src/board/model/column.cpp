/*
 * Joins the gravity scan, which knows only positions and plain values, to the cells of the board.
 * A column is described for the scan, and the positions that come back become moves of pieces or
 * lists of cells. They are indices into the same cells, so they hold only for the column that was
 * described.
 */
#include "board/model/column.h"

#include "board/model/cell_groups.h"
#include "board/model/grid.h"
#include "board/model/movement.h"
#include "board/model/teleports.h"
#include "board/model/walls.h"
#include "board/work_lists.h"

namespace puffmere {

Column Column::ofBoard(int index) { return {grid().column(index)}; }

// Keeps the route's address, so the route must outlive the column.
Column Column::ofChain(const TeleportRoute& chain) { return {chain.path, &chain}; }

std::vector<ColumnCell> Column::describe(bool entriesAreFloors) const {
    std::vector<ColumnCell> described;
    described.reserve(cells.size());
    for (BlockManager* cell : cells) {
        // Along a chain the entry has to stay passable, or nothing would get past it.
        const bool isFloor = entriesAreFloors && !chain && teleports().isEntry(cell);
        described.push_back({.code = cell->_BlockType,
                             .piece = cell->_Candy ? std::optional(cell->_Candy->kind) : std::nullopt,
                             .wallBelow = isFloor || walls().hasWallBelow(cell),
                             .grouped = cellGroups().keepsPiecesOut(cell)});
    }
    return described;
}

bool Column::hasRoom() const {
    return std::ranges::any_of(cells, [](BlockManager* cell) {
        // Walls play no part in whether a cell receives.
        return canReceive({.code = cell->_BlockType,
                           .piece = cell->_Candy ? std::optional(cell->_Candy->kind) : std::nullopt,
                           .grouped = cellGroups().keepsPiecesOut(cell)});
    });
}

bool Column::passesTeleport(Drop drop) const { return chain && chain->passesExit(drop.from, drop.to); }

void Column::makeDrop(Drop drop, float time) const {
    if (passesTeleport(drop)) {
        teleports().MoveCandyToPositionThroughTeleport(cells[drop.from], cells[drop.to], *chain, time);
    } else {
        movement().MoveCandyToPosition(cells[drop.from], cells[drop.to], time);
    }
    // A listed cell makes the cascade match again; with none, it goes straight on to the side
    // fill.
    work().affectedBlock.add(cells[drop.to]);
}

CellList Column::cellsAt(std::span<const std::size_t> positions) const {
    CellList found;
    for (const std::size_t position : positions) found.push_back(cells[position]);
    return found;
}

void collectForSideFill(const CellList& blocked, CellList& list) {
    const Grid& board = grid();
    for (BlockManager* cell : blocked) {
        list.add(cell);
        for (int row = cell->_RowID; row >= 0; --row) {
            // Reaches half the width to either side: with 9 columns, a cell in column 0 looks at
            // columns 1 to 4, and one in column 4 at all the others.
            for (int distance = 1; distance <= board.TotalColumnCount / 2; ++distance) {
                for (const int column : {cell->_ColumnID - distance, cell->_ColumnID + distance}) {
                    BlockManager* beside = board.find(row, column);
                    if (beside && beside->isPlayable()) list.add(beside);
                }
            }
        }
    }
}

}  // namespace puffmere
