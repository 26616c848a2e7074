// What the turns of all creatures have in common: eating, being in the air, trading places, and the settling after.
#pragma once

#include "board/record.h"
#include "level/piece_kind.h"

namespace puffmere {

// Takes the cell's piece off the board at once, for no score and no effect. It stays in sight for `delay`.
void eatPiece(BlockManager* cell, float delay);

// In the air a creature is drawn over everything else, and also above the board's top edge.
void setAirborne(Object& look, bool airborne);

// Exchanges two cells' pieces and has both matched again. It moves nothing.
void tradePieces(BlockManager* a, BlockManager* b);

enum class Way { Down, Up };

// The far end of the teleport that something going this way would take from the cell, if there is one.
BlockManager* acrossTeleport(BlockManager* cell, Way way);
// The two pieces slide into their teleport's mouths, and come out of each other's.
Routine tradeThroughTeleport(BlockManager* startBlock, BlockManager* endBlock, Way way);

// The column's last cell on that way, not counting gaps and jam pots. May be null.
BlockManager* endOfColumn(int column, Way way);
// The uncovered pieces of that kind, from the bottom row up and from right to left.
CellList lowestFirst(PieceKind kind);

}  // namespace puffmere
