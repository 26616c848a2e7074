// How a boss keeps the player from a dart: goo over it, or dynamite beside it.
#pragma once

#include "board/record.h"

namespace puffmere {

// One layer of goo, or two. A cell that has goo or a bubble already is left alone.
void GenerateStickyObject(BlockManager* b, int layer);
// Two layers on the cell, from which they spread to its neighbours.
Routine generateMultipleStickyObjects(BlockManager* b);

// Turns free balloons beside the cell into counter objects.
void generateMultipleTNTObjects(BlockManager* b);
// Those of the cells that have such a balloon.
CellList isTNTAttackPossible(CellList dartValidBlockList);

}  // namespace puffmere
