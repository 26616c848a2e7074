// Places on the board's grid. Row 0 is the top row, column 0 the left column.
#pragma once

#include <compare>

namespace puffmere {

struct CellPos {
    int row = 0;
    int column = 0;

    auto operator<=>(const CellPos&) const = default;
    constexpr CellPos operator+(CellPos offset) const { return {row + offset.row, column + offset.column}; }
};

enum class Axis { Row, Column };

}  // namespace puffmere
