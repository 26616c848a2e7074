// Fires a special balloon.
#pragma once

#include "board/record.h"

namespace puffmere {

// Scores and counts the cell's special and gives the cells that it takes. Its own comes first, its piece now plain.
CellList fireSpecial(BlockManager* b, int specialCase);

}  // namespace puffmere
