// The groups of cells that mean something to the rules: cages, rings, exits and the like.
#pragma once

#include "board/record.h"

namespace puffmere {

class CellGroups : public Record {
public:
    void setUp(const LevelDocument& document) override;

    // With `countDestroyed`, a cell whose glass is broken counts as long as its bird is there.
    bool isPrincessBlock(BlockManager* cell, bool countDestroyed) const;
    bool isRingggBlock(BlockManager* cell) const { return inAny(ringggBlocksList, cell); }
    // Its code stands for glass or a ring, not for the stone or layers that the same code means elsewhere.
    bool hasBorrowedCode(BlockManager* cell) const;
    // No piece enters it or falls from it, and those above drop past it.
    bool keepsPiecesOut(BlockManager* cell) const;

    static bool inAny(const std::vector<CellList>& groups, BlockManager* cell);

    // One group for each bird and ring, in the document's order. A cell leaves its "List" group when it is cleared,
    // and the other when the whole bird or ring goes.
    std::vector<CellList> princessBlocks;
    std::vector<CellList> princessBlocksList;
    std::vector<CellList> ringggBlocks;
    std::vector<CellList> ringggBlocksList;
    bool fillPrincess = false;  // pieces may enter a cage's cleared cells

    std::vector<CellList> GummyBlocksLists;
    std::vector<CellList> positiveAreas;
    CellList PlusPowerBlocks;
    CellList InfectedBlocks;  // jam spreads from these
    CellList ingExit;
    CellList blocksWithSaucerTop;
    CellList blocksWithSaucerBottom;
};

inline CellGroups& cellGroups() { return record<CellGroups>(); }

}  // namespace puffmere
