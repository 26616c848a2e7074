// The codes of a level's piece grid. They are a vocabulary of their own, not the pieces' kinds.
#pragma once

#include "level/piece_kind.h"

namespace puffmere {

// Any number is a code; docs/level-format.md lists those that mean something.
enum class PieceCode {
    Random = 0,
    SharedColour = 19,  // all these cells get one colour, drawn at the level's start
};

// A code that names no piece leaves a plain balloon of any colour.
PieceSpec pieceOf(PieceCode code);

}  // namespace puffmere
