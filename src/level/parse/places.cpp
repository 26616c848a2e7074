/*
 * Turns positions and sizes from a level document into cells of the board. wholeRectangle has
 * onBoard check the corner, then checks the size, and leaves the listing to clippedRectangle,
 * which makes no checks and just cuts at the far edges.
 */
#include "level/parse/places.h"

#include <fmt/format.h>

#include <algorithm>

namespace puffmere::parse {

// Returns the position unchanged, so that a check can wrap a value where it is used.
CellPos onBoard(const BoardLayout& board, CellPos pos, const Element& source) {
    if (!board.contains(pos)) source.fail(fmt::format("row {}, column {} is not on the board", pos.row, pos.column));
    return pos;
}

std::vector<CellPos> clippedRectangle(const BoardLayout& board, CellPos corner, int rows, int columns) {
    std::vector<CellPos> cells;
    // On 9 rows, a corner in row 7 with 4 rows gives min(4, 2), so rows 7 and 8.
    for (int row = 0; row < std::min(rows, board.rows - corner.row); ++row) {
        for (int column = 0; column < std::min(columns, board.columns - corner.column); ++column) {
            cells.push_back(corner + CellPos{row, column});
        }
    }
    return cells;
}

std::vector<CellPos> wholeRectangle(const BoardLayout& board, CellPos corner, int rows, int columns,
                                    const Element& source) {
    // Comes before the corner check, so an empty rectangle passes wherever its corner lies.
    if (rows < 1 || columns < 1) return {};
    onBoard(board, corner, source);
    // Compares with the room left instead of adding size to corner, so a huge size cannot
    // overflow.
    if (rows > board.rows - corner.row || columns > board.columns - corner.column) {
        source.fail(fmt::format("{} x {} cells at row {}, column {} reach beyond the board", rows, columns, corner.row,
                                corner.column));
    }
    return clippedRectangle(board, corner, rows, columns);
}

}  // namespace puffmere::parse
