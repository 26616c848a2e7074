// Two specials swapped with each other, which together do more than either would.
#pragma once

#include "board/matching/swapped_cells.h"

namespace puffmere {

struct Combination;

// Null when the two pieces make none.
const Combination* combinationOf(SwappedCells cells);

// Scores it, counts its specials and plays it out. The refill that follows is left to the caller.
Routine fire(const Combination& combination, SwappedCells cells);

// Makes a plain balloon of a special that has done its work, so that it will not fire again when it bursts. It keeps
// its look until then, and is not counted for its colour.
void defuse(BlockManager* cell);

}  // namespace puffmere
