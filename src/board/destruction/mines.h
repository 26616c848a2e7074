// The mines that go off together.
#pragma once

#include "board/record.h"

namespace puffmere {

// Every mine that can be reached from the cell over neighbouring mines, depth first. The cell itself is among them
// only if it holds a mine that has a neighbour.
CellList getConnectedMines(BlockManager* b);

}  // namespace puffmere
