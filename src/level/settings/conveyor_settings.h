// The rows and columns of a level that shift by themselves.
#pragma once

#include <vector>

#include "level/cell_pos.h"

namespace puffmere {

enum class ConveyorMode { Still = -1, AfterMoves = 0, ByClock = 1 };

struct ConveyorSetup {
    Axis axis = Axis::Row;
    int line = 0;          // the row or column, on the grid
    bool forward = false;  // towards the right end of a row, the bottom of a column
    int interval = 0;      // in moves or seconds; 0: never
    bool operator==(const ConveyorSetup&) const = default;
};

struct ConveyorSettings {
    ConveyorMode mode = ConveyorMode::Still;
    std::vector<ConveyorSetup> lines;  // the rows, then the columns
    bool operator==(const ConveyorSettings&) const = default;
};

}  // namespace puffmere
