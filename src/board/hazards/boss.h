// The boss of a level.
#pragma once

#include "board/record.h"

namespace puffmere {

// PENDING(hazards)
class Boss : public Record {
public:
    // Where darts strike. Null without a boss, and once it is beaten.
    Ref<Object> hitLocation() const { return nullptr; }  // PENDING(hazards)
    // Makes `joker` as a child of that object, and starts his entry.
    void enter(Object& /*spot*/) {}
    Routine setHealthAfterMove() { co_return; }
    void jokerLaughCall() {}
    void jokerPowerGenerate() {}
    Routine bossAttack(bool /*stunnedMove*/, int /*stage*/) { co_return; }
    void jokerStunned(bool /*stunned*/) {}
    void setHealth(float /*share*/, bool /*lose*/) {}
    void jokerHit(bool /*dart*/) {}

    Ref<Object> joker;  // the finale waits until he is gone
    bool bossReady = false;
    bool jokerLose = false;
    bool jokerWin = false;
    int moveWithoutBossHit = -1;
};

inline Boss& boss() { return record<Boss>(); }

}  // namespace puffmere
