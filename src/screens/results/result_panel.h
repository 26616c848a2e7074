// What the screens of a won and a lost level share: the way back to the map, and the advert on the way.
#pragma once

#include "core/panel.h"
#include "level/settings/boss_settings.h"

namespace puffmere {

// What the screens need of the level, which is taken away just after they open.
struct LevelFacts {
    BossMode boss = BossMode::None;
    bool timed = false;
    int movesLeft = 0;

    static LevelFacts ofOpenLevel();
};

class ResultPanel : public Panel {
protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    // To the map, which is free to show its offers.
    void OnCloseClick();
    // To the map, which opens the booster screen of that level.
    void goToLevel(int level);

    // Shows the part "BossMode" with the right boss in it, or hides it.
    void showBoss(BossMode boss) const;
    void countUpScore(int score) const;

    // An interstitial follows when the screen is left.
    bool showAd = false;
};

}  // namespace puffmere
