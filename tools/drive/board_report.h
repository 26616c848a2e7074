// The state of a level in plain numbers, which outlast its screen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/model/piece.h"
#include "level/cell_code.h"
#include "prelude/prelude.h"

namespace puffmere::driver {

enum class Standing { Playing, Won, Lost };

struct BoardReport {
    struct Goal {
        std::string name;
        int left = 0;
    };
    struct Cell {
        CellCode code = CellCode::Plain;
        std::optional<PieceSpec> piece;
        PieceNumbers values;
        Rect screen;  // in pixels, as the level was last shown
    };

    int rows = 0;
    int columns = 0;
    int score = 0;
    int stars = 0;
    int moves = -1;  // left, like the time; -1 where unused
    int time = -1;
    Standing standing = Standing::Playing;
    std::vector<Goal> objectives;
    std::vector<Cell> cells;  // row by row
};

std::string_view nameOf(Standing standing);

// The open level, or else the last one as it was at its result. Throws if there is neither.
BoardReport boardReport();

}  // namespace puffmere::driver
