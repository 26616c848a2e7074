// The catalogue of the outlines that a caged bird can have.
#pragma once

#include <cstddef>
#include <vector>

#include "level/cell_pos.h"

namespace puffmere {

inline constexpr int birdShapeCount = 25;

struct BirdShape {
    struct Cell {
        CellPos offset;  // from the top-left corner of the outline's box
        int glass = 1;   // which of the 17 glass pieces covers it
    };

    // The middle of the picture: so many half cells to the right of and above one of its cells.
    struct Centre {
        std::size_t cell = 0;
        int right = 0;
        int up = 0;
    };

    std::vector<Cell> cells;
    bool canMirror = false;
    Centre centre;

    // What a bird's cell shows, by its position in the bird's own list. Slices count from 1. Cells beyond the
    // outline's, which a plain rectangle can have, repeat the last one.
    int glassAt(std::size_t position) const;
    int sliceAt(std::size_t position, bool mirrored) const;
};

constexpr bool isBirdShape(int id) { return id >= 1 && id <= birdShapeCount; }

const BirdShape& birdShape(int id);

}  // namespace puffmere
