// The gifts of the first levels: coins in a present that waits on level 4, and the announcement of each new booster.
#pragma once

#include "core/popup.h"
#include "core/powers.h"
#include "engine/storage/preferences.h"

namespace puffmere {

namespace prefs {
// The level at which a gift last opened.
inline const IntPref BoostIntroGiven{"BoostIntroGiven"};
}  // namespace prefs

class FreeCoinsGift_Box : public Component {
public:
    static constexpr int LevelToCheck = 4;

    // For the map's button of that level: puts the present on it while the coins lie ahead.
    static void placeOn(Object& levelButton);

private:
    void onEnable() override;
};

class FreeGiftRewardPopup : public Popup {
public:
    // Whether the last unlocked level has a gift that has not been shown.
    static bool isDue();
    // For the map, after the unlock animation on that level's button, whose present it removes.
    static void open(Ref<Object> levelButton = {});

    // Does nothing but lock the touch for a level that has no gift.
    void StartAnimation(int LevelToCheck);

private:
    void onCreate() override { closeOn("btn-ok"); }
    Routine StartPowerAnimation();
};

}  // namespace puffmere
