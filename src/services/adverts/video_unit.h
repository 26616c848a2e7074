// The two units of rewarded video. Both load the network's one video and hear all notices about it, but each handles
// the outcome only of what it has shown itself.
#pragma once

#include "services/adverts/ad_slot.h"

namespace puffmere {

class VideoUnit : public Component {
public:
    // Shortly after a video has closed, with whether the player earned its reward.
    Event<bool> finished;

    bool hasVideo() const { return slot_.isLoaded(); }
    bool awaitsOutcome() const { return isAdClicked; }
    // False when there is none to show.
    bool ShowRewardedVideo();

protected:
    struct Rules {
        std::string_view unit;
        float retryDelay;
        float outcomeDelay;
    };
    explicit VideoUnit(const Rules& rules);

    void onCreate() override;
    void enable(bool live);
    static AdRequest CreateAdRequest();

    virtual void RequestVideo() = 0;
    virtual void onLoadEnded(bool /*loaded*/) {}
    virtual void afterVideo() = 0;
    // Once as the game is paused or loses the focus, and once as it comes back.
    virtual void CallFromPause(bool isPaused) = 0;

    AdSlot slot_;
    // The connection was found gone during a pause.
    bool isInternetFlag = false;

private:
    void onNotice(AdNotice notice);
    void SuccessfullyAdDisplay();
    void setAway(bool away);

    float outcomeDelay_;
    bool isAdClicked = false;
    bool isWatchSuccessfully = false;
    bool PauseCalled = false;
};

// Serves every placement but the booster screen.
class MainVideoUnit : public VideoUnit {
public:
    // A video is wanted, but the network has not been started.
    Event<> networkNeeded;

    MainVideoUnit();
    void EnableAdMob();

private:
    void RequestVideo() override { LoadRewardedAds(); }
    void afterVideo() override { LoadRewardedAds(); }
    void CallFromPause(bool isPaused) override;
    void LoadRewardedAds();
    Routine InternetConnectionCheck(bool isPaused);
};

// Serves the booster screen, and the combo power when the main unit cannot.
class AdMobController_BoostScreen : public VideoUnit {
public:
    AdMobController_BoostScreen();
    void EnableAdMob();

private:
    void RequestVideo() override;
    void onLoadEnded(bool loaded) override;
    void afterVideo() override;
    void CallFromPause(bool isPaused) override;
    void CheckVideoFailed();
    void restartWatchdog();

    // What became of the last request.
    bool isVideoDownload = false;
    bool hasLoadFailed_ = false;
};

}  // namespace puffmere
