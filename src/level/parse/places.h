// Checks that what a document places lies on its board.
#pragma once

#include "level/parse/element.h"
#include "level/settings/board_layout.h"

namespace puffmere::parse {

// `source` is the element that an error names.
CellPos onBoard(const BoardLayout& board, CellPos pos, const Element& source);

// The cells of a rectangle, row by row, less those beyond the board. Its corner must be on the board.
std::vector<CellPos> clippedRectangle(const BoardLayout& board, CellPos corner, int rows, int columns);

// The same for a rectangle that has to lie on the board as a whole.
std::vector<CellPos> wholeRectangle(const BoardLayout& board, CellPos corner, int rows, int columns,
                                    const Element& source);

}  // namespace puffmere::parse
