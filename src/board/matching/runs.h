// Match detection: the runs of equal pieces that meet a cell. Nothing here changes the board.
#pragma once

#include "board/model/piece.h"

namespace puffmere {

// At most two, the row's first. A run leaves out the cell that it meets, so a run of two is a match of three.
using Runs = std::vector<CellList>;

// The pieces held out join no run, as if they were of another colour.
Runs GetAllMatchedAdjacentCandys(const BlockManager* endBlock, const PieceList* heldOut = nullptr);

// In the order of their worth. A line of five counts as such whether or not another line crosses it.
enum class MatchShape { Five, Crossing, Four, Three, None };
MatchShape shapeOf(const Runs& runs);

// Whether the cell is thinly layered, over nothing that would keep its piece out of matches.
bool CheckMatchInSticky(const BlockManager* b);
// Whether the cell's cover, if it has one, lets its piece match.
bool letsPieceMatch(const BlockManager* cell);

// Whether an effect on a whole colour takes the cell's piece. `mode` is kinds::convertedWithColour or
// kinds::takenWithColour.
bool AddToListIfValidAndMatch(const BlockManager* block, Colour colour, KindSet mode, Family family = Family::Balloon);

}  // namespace puffmere
