// The puffer fish, which float onto a balloon every few moves and wrap themselves and others in bubbles.
#pragma once

#include "board/record.h"

namespace puffmere {

struct Hop;

class BubbleFish : public Record {
public:
    Routine MoveBubbleFish();

    void beforeMove() override;

private:
    Routine SwipeBubbleFish(Hop hop);
    static Routine GenerateBubbleObject(BlockManager* b, int layer, Ref<Object> bubbleFishObj, bool isLast);

    PieceList readyBubbleFish;  // only those that began the move on a bare cell count it
};

inline BubbleFish& bubbleFish() { return record<BubbleFish>(); }

}  // namespace puffmere
