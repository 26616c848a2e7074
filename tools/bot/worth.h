// What a hit brings the open level nearer to its win or keeps from losing it, in balloons of a wanted colour.
#pragma once

#include "board/record.h"

namespace puffmere::bot {

float worthOfHit(const Piece& piece, const BlockManager& cell);
float worthOfCoverHit(BlockManager* cell);
float worthOfFloorHit(BlockManager* cell);

}  // namespace puffmere::bot
