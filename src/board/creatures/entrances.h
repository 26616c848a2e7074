// The flights of creatures that come to the board from outside. They are only a show: the cell keeps its piece.
#pragma once

#include "board/record.h"
#include "level/colour.h"

namespace puffmere {

// Comes down on a rope near the cell, and leaps onto it.
Routine SpiderFromTop(BlockManager* b);
// Floats down in a bubble.
Routine BubbleFishFromOutSide(BlockManager* b);
// From straight above; one that will walk up (`reverse`) swoops in from the nearer side.
Routine robotFromOutSide(BlockManager* b, Colour candyNo, bool reverse);

// What the player sees, in the board's frame.
Rect screenOnBoard();

}  // namespace puffmere
