// The bags that sink a cell with every move, leave at the bottom, and come back from the top.
#pragma once

#include "board/record.h"

namespace puffmere {

class CandyBags : public Record {
public:
    // The bags at the bottom leave.
    Routine checkForCandyBag();
    // The others sink: first all that can go straight down or through a teleport, then the rest diagonally.
    Routine MoveCandyBag();

private:
    Routine movingCandyBagProcess(CellList candyBagBlocks, bool checkingAgain);

    bool affected = false;  // a bag has moved in this turn
};

inline CandyBags& candyBags() { return record<CandyBags>(); }

}  // namespace puffmere
