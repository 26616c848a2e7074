// Giving a level up, and carrying on with it.
#pragma once

#include "core/popup.h"

namespace puffmere {

// Undoes all that the pause popup did to the level, leaving the gate closed for that many seconds.
void resumeLevel(float lock);

// A question whether to give the level up: the level waits while it is asked, and a player whose lives are unlimited
// is shown no heart to lose.
class QuitLevelQuestion : public Popup {
protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace puffmere
