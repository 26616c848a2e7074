// What a swap does when its pieces are no combination of specials: the runs through its two cells.
#pragma once

#include "board/matching/specials.h"
#include "board/matching/swapped_cells.h"

namespace puffmere {

// Lives for one swap, in the routine that awaits it.
class SwapMatches {
public:
    explicit SwapMatches(SwappedCells cells) : cells_(cells) {}

    Routine resolve();

    bool changedBoard() const { return changedBoard_; }
    // These two speak of the ordinary pieces only.
    bool foundRun() const { return foundRun_; }
    bool madeSpecialFromShape() const { return isPowerGenerated; }

private:
    Routine resolveSpecial(BlockManager* cell);
    Routine resolveOrdinary(BlockManager* cell);
    Routine reward(BlockManager* cell, Runs& runs, bool crossingIsSwaped) const;
    PowerType TouchSwipeDirection() const;

    SwappedCells cells_;
    bool changedBoard_ = false;
    bool foundRun_ = false;
    bool isPowerGenerated = false;
};

}  // namespace puffmere
