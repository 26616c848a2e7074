// The rings and caged birds of a level, each of which covers several cells.
#pragma once

#include <vector>

#include "level/cell_pos.h"

namespace puffmere {

struct RingSetup {
    int number = 1;              // 1 to 3: its look
    int health = 6;              // 6, 11 or 9
    std::vector<CellPos> cells;  // the first one is its top-left cell
    bool operator==(const RingSetup&) const = default;
};

struct BirdSetup {
    int shape = 1;               // see level/bird_shapes.h
    bool mirrored = false;       // only ever set for a shape that allows it
    std::vector<CellPos> cells;  // in the shape's order, less those beyond the board; its centre cell is among them
    bool operator==(const BirdSetup&) const = default;
};

struct CageSettings {
    std::vector<RingSetup> rings;
    std::vector<BirdSetup> birds;
    bool fillPrincess = false;  // new pieces may enter the birds' cells
    bool doubleLayerPrincess = false;
    bool isPrincessObjective = true;
    bool operator==(const CageSettings&) const = default;
};

}  // namespace puffmere
