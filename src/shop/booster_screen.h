// What the shop needs of the booster screen before a level, which stands above it.
#pragma once

#include "core/popup.h"
#include "core/powers.h"

namespace puffmere {

class BoosterScreen : public Popup {
public:
    // Null while none is open.
    static inline Ref<BoosterScreen> instance;

    bool isBossMode = false;

    // Takes a life, shows a tip and opens the level with the boosters picked. Only the first call counts.
    virtual void OnPlayButtonPressed() = 0;
    // After a pack of them was bought.
    virtual void UpdatePowerCount(GameRewardType booster) = 0;
    // Takes away the video help, if that is showing; false if it was not.
    virtual bool DisableVideoHelp() = 0;
};

}  // namespace puffmere
