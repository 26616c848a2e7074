// What the boss can still take.
#pragma once

#include "board/record.h"

namespace puffmere {

class BossHealth : public Record {
public:
    void checkForBossObjComplete() {}  // PENDING(objectives)
    // Takes over a copy or a dart and flies it to the boss, whose bar shows the loss on arrival.
    Routine slerpAnim(Ref<Object> candySmall, Ref<Object> ordObj, bool forDart, int healthToReduce);

    int bossHealthCounter = 0;
    bool bossHitInMove = false;
};

inline BossHealth& bossHealth() { return record<BossHealth>(); }

}  // namespace puffmere
