// The two cells of a swap, once their pieces have changed places.
#pragma once

#include "board/model/block_manager.h"

namespace puffmere {

struct SwappedCells {
    BlockManager* start = nullptr;  // where the drag began
    BlockManager* end = nullptr;    // holds the dragged piece

    std::array<BlockManager*, 2> both() const { return {start, end}; }
    // One piece is of the one set and the other of the other, either way round.
    bool pair(KindSet one, KindSet other) const {
        return (start->holds(one) && end->holds(other)) || (start->holds(other) && end->holds(one));
    }
    // One of them must hold such a piece.
    BlockManager* holding(KindSet set) const { return start->holds(set) ? start : end; }
    BlockManager* partnerOf(const BlockManager* cell) const { return cell == start ? end : start; }
};

}  // namespace puffmere
