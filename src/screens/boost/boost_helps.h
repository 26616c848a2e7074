// The three helps of the booster screen: on the boosters, on the video button and on the star tournament. The advert
// banner gives way to them.
#pragma once

#include "core/panel.h"

namespace puffmere {

// Beside LoadingBoost, on the popup's root.
class BoostHelps : public Panel {
public:
    // Has whichever are due appear shortly.
    void begin(bool isStuck);
    // The level is starting: none may appear any more.
    void cancelPending();

    // Each says whether there was one to end.
    bool DisableVideoHelp();
    bool endBoosterHelp();
    bool endAny() { return DisableVideoHelp() || endBoosterHelp(); }

private:
    void onCreate() override;
    void onDisable() override;

    void showHelp();
    void showVideoHelp();
    void CheckForTournamentHelp();
    void bringBannerBack();

    bool isHelp = false;  // the video help is showing
};

}  // namespace puffmere
