// The exchange of two pieces, and what comes of it.
#pragma once

#include "board/record.h"

namespace puffmere {

class Swaps : public Record {
public:
    // The player's swap of two neighbours, which both hold a piece; it closes the input and sees the move through.
    // With both flags off it is the swap back.
    Routine SwipeThisCandys(BlockManager* startBlock, BlockManager* endBlock, bool doCheckForMatch = true,
                            bool doReswipe = true);
    // The swap power: any two pieces change places for good, specials do not combine, and no move is counted.
    Routine ReplaceThisCandys(BlockManager* startBlock, BlockManager* endBlock);

private:
    Routine CheckMatchingForSwipedBlocks(BlockManager* startBlock, BlockManager* endBlock, bool doReSwipe);
    void rewardStreak(bool isPowerGenerated);

    int contPowerCount = 0;  // swaps in a row that made a special from a shape
};

inline Swaps& swaps() { return record<Swaps>(); }

}  // namespace puffmere
