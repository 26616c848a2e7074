// How a swapped butterfly's work looks: the board steps back, and a small butterfly flies to each piece it has chosen.
#pragma once

#include "board/model/piece.h"

namespace puffmere {

void showButterflyOpening(const BlockManager* butterfly);

// Ends when they have landed.
Routine sendButterflies(const BlockManager* butterfly, CellList targets, Colour colour);

// Fades out the cells' floors and covers, and all pieces but some. Nothing is switched off, so idle animations carry
// on.
class Spotlight {
public:
    Spotlight(const CellList& litCells, KindSet litKinds);
    void end();

private:
    std::vector<Ref<Object>> hidden_;
};

}  // namespace puffmere
