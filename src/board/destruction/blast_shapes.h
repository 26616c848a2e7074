// The cells that a blast reaches on a bare grid, in the order in which it reaches them.
#pragma once

#include <functional>
#include <vector>

#include "level/cell_pos.h"

namespace puffmere {

struct BlastGround {
    int rows = 0;
    int columns = 0;
    // A blast reaches such a cell, and nothing behind it.
    std::function<bool(CellPos)> shelters = [](CellPos) { return false; };

    bool contains(CellPos pos) const {
        return pos.row >= 0 && pos.row < rows && pos.column >= 0 && pos.column < columns;
    }
};

// From the cell itself, step by step to the edge.
std::vector<CellPos> rayCells(const BlastGround& ground, CellPos from, CellPos step);

// Squares of three and five spread from the centre along a row and then a column, or the other way round. The other
// odd sizes, and four and six, are plain squares that nothing shelters from.
std::vector<CellPos> squareCells(const BlastGround& ground, CellPos centre, int size);

}  // namespace puffmere
