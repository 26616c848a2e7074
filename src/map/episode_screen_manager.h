// The episode map's screen. Every time it is shown it runs StateManager: the track's map, the unlock of a new level,
// gifts, and the popups that are due. The work of each step lies in the MapPart components beside it.
#pragma once

#include "core/level_track.h"
#include "core/screen_roles.h"

namespace puffmere {

class EpisodeScrollManager;

// A level's place in its episode, from 1.
int getLevelNumber(int LevelNumber);
constexpr int getLevelNumber_SpecialMode(int LevelNumber) { return LevelNumber; }
int GetTotalStarsOfEpisode(int EpisodeNumber);

class EpisodeScreenManager : public MapScreen {
public:
    // Empty until the map has first been shown.
    static inline Ref<EpisodeScreenManager> instance;

    // The map is telling a story of its own, and requests for popups wait.
    bool isNormalFlowRunning = false;
    // The event level from which a lost run is to be shown starting over; 0 for none.
    int ResetEventProgress = 0;

    // As of the start of the last run.
    LevelTrack track() const { return track_; }
    // Empty while the map is hidden.
    Ref<EpisodeScrollManager> scrollMap() const { return content_; }

    // Ends a run: opens the gate shortly, and shows what is due.
    void OtherPopupCode();
    void ChristmasThemeStart();
    void OnFbSyncComplete();
    // Told when the trophy tournament's closing screen goes; the boosters need nothing done.
    void OnCallBoostEnable() {}

    bool isEventLevel() const override { return track_ == LevelTrack::Event; }
    bool isSlidePanelOpen() const override;
    void closeSlidePanel() override;
    void setCallBoostScreen(bool call) override;
    void setUnlockLevel(bool unlock) override;
    void setResetEventProgress(int level) override { ResetEventProgress = level; }
    void setCurrentEpisode(int episode) override;
    // A run that is under way is given up for the new one.
    void runStateManager() override;
    void showSyncedProgress() override;
    void showRuntimeEpisodes() override;
    void OnClaimButtonPressed() override;
    void addThreeMoves() override;
    void OnSendLifeButtonPressed() override;
    void AdjustAfterBannerShowing() override;
    void AdjustAfterBannerAdsRemoved() override;
    void AddDetailsInPopupList(PopupQueue entry) override;
    void SetLevelGiftboxes(float delay, bool doAnimateBoxes) override;

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    Routine StateManager();
    void LoadEpisodeDataIfNull();
    void arrangeButtonsAndBanner();
    void SetEpisodeEnvironment();
    Routine welcomeNewPlayer();
    Routine LevelUnlockAnimation();
    Routine ShowLoading();
    Routine EpisodeEventsForFirebase();

    LevelTrack track_ = LevelTrack::Normal;
    Ref<EpisodeScrollManager> content_;
    // Kept, hidden, while another track is shown.
    Ref<EpisodeScrollManager> RegularEpisode;
};

}  // namespace puffmere
