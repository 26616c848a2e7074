// The exchange of two pieces, and what comes of it.
#pragma once

#include "board/record.h"

namespace puffmere {

class Swaps : public Record {
public:
    Routine SwipeThisCandys(BlockManager* startBlock, BlockManager* endBlock, bool doCheckForMatch, bool doReswipe);
    Routine ReplaceThisCandys(BlockManager* startBlock, BlockManager* endBlock);
};

inline Swaps& swaps() { return record<Swaps>(); }

}  // namespace puffmere
