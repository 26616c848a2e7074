// Fills the pool and puts the level's pieces on its cells.
#pragma once

namespace puffmere {

struct BoardLayout;

void placeStartingPieces(const BoardLayout& layout);

}  // namespace puffmere
