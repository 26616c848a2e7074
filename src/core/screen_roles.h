// What the shell needs of the level screen and of the map, which stand above it. Each derives a component from its role
// and enters it in the controller: `controller().level = this`.
#pragma once

#include "core/panel.h"
#include "core/popup_queue.h"

namespace puffmere {

class LevelScreen : public Component {
public:
    // The bonus sequence at the level's end has begun.
    virtual bool isEnding() const = 0;
    virtual bool isPartyOn() const = 0;

    virtual void CallPauseGame(Ref<Object> pauseButton, bool fromBackground) = 0;
    virtual void skipLevelCompleteProcess() = 0;
    // The player gives the level up, which may end a trophy streak.
    virtual void ResetTrophyLevelSatus(int level) = 0;

    // Lifts the bottom controls above the banner advert, or puts them back. The two tests can keep the banner away.
    virtual void GamePlayBannerPlacementUpdate(bool displayingBanner) = 0;
    virtual bool isBossLevel() const = 0;
    virtual bool isTeachingComboPower() const = 0;
    // A popup over the level has granted powers, and has closed.
    virtual void UpdatePowerCount() = 0;
    virtual void UpdateDragonBar() {}
    virtual void StartHint() = 0;
};

// It stays entered while it waits in the pool.
class MapScreen : public Panel {
public:
    // Turns the next daily reward into a fixed number of coins, which does not use up the day's.
    bool isFromLevelComplete = false;
    // Set once the social service has restored the player's progress; nothing reads it.
    static inline bool CallAfterFbSync = false;

    virtual bool isEventLevel() const = 0;
    virtual bool isSlidePanelOpen() const = 0;
    virtual void closeSlidePanel() = 0;

    // Whether to open the current level's booster screen on arrival.
    virtual void setCallBoostScreen(bool call) = 0;
    // Whether to show that level being unlocked.
    virtual void setUnlockLevel(bool /*unlock*/) {}
    // A run of five was lost at that level, and is to be shown starting over.
    virtual void setResetEventProgress(int /*level*/) {}
    virtual void setCurrentEpisode(int episode) = 0;
    // Starts the map's state machine, after the shell has switched it back to the normal levels.
    virtual void runStateManager() = 0;
    // The player's progress moved under the map (a sync with the cloud): it starts again where the player now is.
    virtual void showSyncedProgress() {}
    // Downloaded episodes have grown the map: it builds them, unless it shows something that must not be cut short.
    virtual void showRuntimeEpisodes() {}

    // The lives button must show a period of infinite lives that was just granted.
    virtual void OnClaimButtonPressed() = 0;
    // Lives were refilled, and have been credited. Set the flag first for the one life that a video gives.
    bool isFromWatchVideo = false;
    virtual void addThreeMoves() = 0;

    // The inbox's invite button: the picker of friends to send lives to, over the map.
    virtual void OnSendLifeButtonPressed() {}
    // Lifts the bottom buttons above the banner advert, and puts them back.
    virtual void AdjustAfterBannerShowing() {}
    virtual void AdjustAfterBannerAdsRemoved() {}
    // Runs the entry at once if the map is idle, otherwise in its turn.
    virtual void AddDetailsInPopupList(PopupQueue /*entry*/) {}
    // Places the gift event's boxes on their level buttons anew.
    virtual void SetLevelGiftboxes(float /*delay*/, bool /*doAnimateBoxes*/) {}
};

}  // namespace puffmere
