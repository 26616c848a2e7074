// The outline of a board: a line along every open side of a cell, and a piece in every corner.
#pragma once

#include <string_view>
#include <vector>

#include "level/cell_pos.h"

namespace puffmere {

struct BoardLayout;

struct FramePiece {
    CellPos cell;  // an inner corner belongs to the gap in which it stands
    std::string_view name;
    std::string_view sprite;
    float x = 0;  // from the cell's centre, in the board's units
    float y = 0;
    bool upright = false;  // turned by a quarter
    bool flipX = false;
    bool flipY = false;
};

struct FrameGeometry {
    std::vector<FramePiece> lines;
    std::vector<FramePiece> innerCorners;
    std::vector<FramePiece> outerCorners;

    // Gaps with only gaps above them. New pieces pass through these unseen.
    std::vector<CellPos> topGaps;
};

FrameGeometry frameGeometry(const BoardLayout& board);

}  // namespace puffmere
