// Turns pieces into special balloons.
#pragma once

#include "board/record.h"
#include "level/piece_kind.h"

namespace puffmere {

class Specials : public Record {
public:
    // At once, with no score and no show: for specials that the level places or that come from the top.
    void placeSpecial(BlockManager* cell, PieceKind kind, Colour colour = Colour::Any);
    // Watches a falling piece, and makes it a plus when it passes a plus cell.
    Routine makingPlus(Ref<Piece> piece, BlockManager* targetBlock);
};

inline Specials& specials() { return record<Specials>(); }

}  // namespace puffmere
