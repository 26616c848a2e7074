// The ripple that runs through the pieces beside a blast.
#pragma once

#include "board/record.h"
#include "level/cell_pos.h"

namespace puffmere {

// Pushes the rows (or columns) at that distance from the cell's own away from it, spreading outwards along them.
void waveEffect(BlockManager* b, Axis axis, int distance, float delay);

}  // namespace puffmere
