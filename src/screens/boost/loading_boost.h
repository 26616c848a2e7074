// The popup before every level: its objectives, the boosters to take along, and the way in through a loading tip.
#pragma once

#include "screens/boost/booster_loadout.h"
#include "screens/boost/level_attempt.h"
#include "shop/booster_screen.h"

namespace puffmere {

class BoostHelps;
enum class AdPlacement;

// The level is the one that Constants names for the current track.
class LoadingBoost : public BoosterScreen {
public:
    static constexpr std::string_view templatePath = "Prefabs/Popups/LoadingTips/Loading_indicator_boost";

    // What lies beneath: the map, a result screen or a paused level.
    enum class Opener { EpisodeScreen, Result, Pause };

    Opener LastScreen = Opener::EpisodeScreen;

    void OnPlayButtonPressed() override;
    void UpdatePowerCount(GameRewardType booster) override;
    bool DisableVideoHelp() override;

    bool ignoresBack() const override { return playbuttonPressed; }
    void OnRemoveCalled() override { leave(); }

private:
    void onCreate() override;
    void onStart() override;
    void onDisable() override;

    void wireButtons();
    void showLevel();
    void showBoosters();
    void offerVideo();
    void showTrophy();

    void OnPowerButtonClicked(GameRewardType booster);
    void OnPlayBtnClicked();
    void OnCloseButtonClicked();
    void OnWatchVideoBtnClicked();
    void onVideoCompleted(AdPlacement placement);

    // False when it has only ended a help.
    bool leave();
    void leaveForShop() { doOpenShopScreen = leave(); }

    Routine play();
    void handOverBoosters();
    void showRunPicture(const Object& panel);
    void openLevel();

    BoostHelps& helps() const;

    std::optional<BoosterLoadout> loadout_;
    std::optional<LevelAttempt> attempt_;
    bool playbuttonPressed = false;
    bool doOpenShopScreen = false;
};

}  // namespace puffmere
