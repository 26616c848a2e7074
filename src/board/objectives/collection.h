// The flights of collected pieces to their rows of the objective bar.
#pragma once

#include "board/record.h"

namespace puffmere {

class Collection : public Record {
public:
    // Takes over a fish that has jumped out of the board, and flies it for that long in real time, easing out.
    void flyFish(Ref<Object> fish, float time);
    // These fly at 10 units a second from where the piece stands: a small copy with a trail, and only a trail.
    void flyColourBlast(const Piece& blast);
    void flyGift(const Piece& gift);
};

inline Collection& collection() { return record<Collection>(); }

}  // namespace puffmere
