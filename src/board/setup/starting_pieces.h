// Fills the pool and puts the level's pieces on its cells.
#pragma once

namespace puffmere {

struct BoardLayout;
struct LevelDocument;

// Draws settings for the shell generators that the document gives none, so that the n-th on the board has the n-th.
void setUpShellGenerators(LevelDocument& document);

void placeStartingPieces(const BoardLayout& layout);

}  // namespace puffmere
