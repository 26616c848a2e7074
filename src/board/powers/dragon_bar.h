// The bar that disco balls fill.
#pragma once

#include "board/record.h"

namespace puffmere {

// PENDING(powers)
class DragonBar : public Record {
public:
    void resetDragonBar() {}
    // Shows the stored fill, or the full bar.
    void showAtLevelStart() {}
    // Where the balls fly.
    Ref<Object> ballIcon() const { return nullptr; }  // PENDING(powers)
    // Removes a ball when it has landed, a second after its start, and fills the bar by a step.
    Routine DragonCollected(Ref<Object> ball);
};

inline DragonBar& dragonBar() { return record<DragonBar>(); }

}  // namespace puffmere
