// Fills the cells that nothing above can reach, diagonally, from their upper neighbours.
#pragma once

#include "board/record.h"

namespace puffmere {

struct Column;

class SideFill : public Record {
public:
    // Then lets rockets and locks act, and has the board resolved.
    Routine checkForSideFill(bool finishMove, bool fromTapTeddy);

    CellList EmptyBlockTopStack;  // the cells to examine, as the fall collected them

private:
    Routine fillAll(CellList cells);
    Routine fill(BlockManager* cell);
    void slide(BlockManager* from, BlockManager* to);

    // Settles the cell's column again, quickly. With `doCheckNextEmpty`, its piece may slide on diagonally.
    Routine ArrangeThisColumn(BlockManager* CurrentColumnBlock, bool doCheckNextEmpty);
    void startArranging(BlockManager* cell, bool doCheckNextEmpty);
    // Says whether anything dropped.
    bool settle(const Column& column);

    CellList EmptyBlockTopStackTemp;  // those for a further pass
};

inline SideFill& sideFill() { return record<SideFill>(); }

}  // namespace puffmere
