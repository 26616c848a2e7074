// The deal of a shuffle: which plain balloon goes to which cell.
#pragma once

#include "board/record.h"

namespace puffmere {

struct DealtPiece {
    BlockManager* cell = nullptr;
    Ref<Piece> piece;
};

struct Deal {
    std::vector<DealtPiece> guaranteed;  // three of one colour, one swap away from a match
    std::vector<DealtPiece> others;      // each where it completes no line, as far as that can be done
};

// Deals the pieces of these cells out again, without touching the board. There is no deal when no colour has three
// pieces or no three cells make a move.
std::optional<Deal> dealAgain(CellList BlocksInSuffle);

}  // namespace puffmere
