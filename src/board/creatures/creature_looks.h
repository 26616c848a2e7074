// Keeps the board's creatures moving while they wait.
#pragma once

#include "board/record.h"

namespace puffmere {

class CreatureLooks : public Record {
public:
    // A creature, egg, fish, gift or butterfly has just been made and listed: its components and idle loops start here.
    void bringToLife(Ref<Piece> piece);
    // An ingredient is about to fall.
    void StartVerticleMoveAnimation(Ref<Piece> fish);
    // A copy of an ingredient's look jumps on the cell's trampoline.
    void bounceOnTrampoline(Ref<Object> fish, BlockManager* b);

    // A spider, a bubble fish or an egg has survived a hit. The stage of the last two shows it already.
    void spiderHitAnim(Ref<Piece> spider);
    void hitEvent(Ref<Piece> fish);
    void CallBugAnimation(Ref<Piece> egg);
};

inline CreatureLooks& creatureLooks() { return record<CreatureLooks>(); }

}  // namespace puffmere
