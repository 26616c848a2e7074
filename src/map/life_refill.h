// The heart that flies to the lives button after a refill. It is show only: the lives were credited when they were
// paid for, and are announced as it lands.
#pragma once

#include "map/map_part.h"

namespace puffmere {

class LifeRefill : public MapPart {
public:
    void play(bool afterVideo) { start(addThreeMoves(afterVideo)); }

protected:
    void onDisable() override;

private:
    Routine addThreeMoves(bool afterVideo);

    Ref<Object> heart_;
};

}  // namespace puffmere
