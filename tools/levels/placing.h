// What the mechanics of pieces and of creatures have in common.
#pragma once

#include "levels/motifs.h"

namespace puffmere::levels {

// Each gives the number of pieces that it has put down.
int put(Draft& draft, const Cells& cells, const PieceSpec& piece);
// Mirrored pieces get the same colour, and neighbours different ones, from the level's first so many.
int putInColours(Draft& draft, const Cells& cells, PieceKind kind, int colours);

// Gives each of so many pieces the same item in one of the document's lists of values.
void giveEach(Draft& draft, int pieces, const std::string& list, const auto& item) {
    for (int piece = 0; piece < pieces; ++piece) draft.append(list, item);
}

// Weighted lists of surprises that hold only what the player has met.
void setKindSurprises(Draft& draft, const std::string& list);
void setNastySurprises(Draft& draft, const std::string& list);

}  // namespace puffmere::levels
