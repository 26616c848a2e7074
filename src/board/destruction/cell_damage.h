// Hits on a cell's layers and on the walls around it.
#pragma once

#include "board/record.h"

namespace puffmere {

class CellDamage : public Record {
public:
    void DowngradeBlockEnergy(BlockManager* Block, bool checkForAdjacent, int fromSwap, int stripeMode,
                              const std::vector<CellList>& MatchBlockList = {});
};

inline CellDamage& cellDamage() { return record<CellDamage>(); }

}  // namespace puffmere
