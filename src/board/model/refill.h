// New pieces for empty cells. Those that enter from the top may take a kind from the level's schedule.
#pragma once

#include "board/record.h"

namespace puffmere {

struct TeleportRoute;

// Stacks new pieces above the empty cells of one column or chain, given lowest first, and lets them fall in.
void AddNewCandy(const CellList& EmptyBlocks, const TeleportRoute* chain = nullptr);
// One new piece, quickly, from above the cell's column.
void AddNewCandySideFill(BlockManager* EmptyBlock);
// A plain balloon that appears in the cell itself, at the end of a conveyor.
void NewCandy(BlockManager* EmptyBlock);

// Once a cascade is calmed, gives a new balloon that would complete a line another colour.
void keepFromLining(BlockManager* cell);

// Gives the cell's piece, if its kind can change colour, a colour with which it completes no line.
void takeColourOutOfLines(BlockManager* cell);

// Gives an empty cell a piece, moves it there, and lists the cell for matching.
void AddCandyToPosition(Ref<Piece> piece, BlockManager* target, bool cameFromTop, float time);

}  // namespace puffmere
