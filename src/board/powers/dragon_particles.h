// The look and sound of the dragon bar.
#pragma once

#include <optional>

#include "prelude/prelude.h"

namespace puffmere {

class dragonParticles : public Component {
public:
    // With the level that unlocks it, or without a lock.
    void showLock(std::optional<int> unlockLevel);
    // These two only show a fill: at once, and running up to what a bar holds that lacks this share.
    void setPercent(int Progress);
    void MoveBarParticle(float Progress);
    // A ball has landed.
    void burst();

    // Lights up: at once, or after a fanfare when it has been filled before the player's eyes.
    void OnFireBarFull(bool isLevelStart);
    void deactivateOnFireParticles();
    // It has been lit long enough to be tapped.
    bool isReady() const { return ready_; }

private:
    void showPercent(int percent);
    void setLit(bool lit);
    void ActivateOnFireParticle();
    Routine textDisplay();

    int percent_ = 0;
    bool lit_ = false;
    bool ready_ = false;
};

}  // namespace puffmere
