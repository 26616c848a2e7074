// Finds runs, collects their cells and has their pieces destroyed.
#pragma once

#include "board/record.h"

namespace puffmere {

class MatchedCells : public Record {
public:
    std::vector<CellList> GetAllMatchedAdjacentCandys(BlockManager* endBlock) const;
    void addToMatchedBlock(const CellList& blockToAdd, bool checkForAdjacent, bool matchFromSwiped);
    Routine UpdateMatchBlocks(int specialCase, float delay);
};

inline MatchedCells& matchedCells() { return record<MatchedCells>(); }

}  // namespace puffmere
