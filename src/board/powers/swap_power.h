// The swap power: two pieces from anywhere on the board sink into magic hats, and come out in each other's place.
#pragma once

#include "board/record.h"

namespace puffmere {

class SwapPower : public Record {
public:
    // True for the second cell, with which the trick begins.
    bool pick(BlockManager* cell);
    bool hasPicked(const BlockManager* cell) const { return first_.cell == cell && first_.isInPlace(); }
    // Once a piece is picked, the power cannot be given back.
    bool canRevertSwapPower() const { return first_.cell == nullptr; }

private:
    struct Pick {
        BlockManager* cell = nullptr;
        Ref<Piece> piece;
        Ref<Object> hat;

        bool isInPlace() const;
        void putDown() const;
    };

    Routine swappingProcess(Pick first, Pick second);

    Pick first_;
};

inline SwapPower& swapPower() { return record<SwapPower>(); }

}  // namespace puffmere
