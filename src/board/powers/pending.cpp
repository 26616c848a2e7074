// What this folder does not do yet.
#include "board/powers/boosters.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"

namespace puffmere {

// PENDING(powers)
Routine Disco::StartOnFire(bool) { co_return; }

// PENDING(powers)
void Disco::stopOnFireInBetween() {}

// PENDING(powers)
Routine Boosters::callUsedTrophyPowers() { co_return; }

// PENDING(powers)
Routine Boosters::callUsedBoostPowers() { co_return; }

// PENDING(powers)
Ref<Object> Disco::startThrow() { return nullptr; }

// PENDING(powers)
Routine DragonBar::DragonCollected(Ref<Object> ball) {
    ball->destroy(1);
    co_return;
}

}  // namespace puffmere
