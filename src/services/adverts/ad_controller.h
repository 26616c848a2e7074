// What stands behind every watch-a-video button: whether it may be shown, the showing, and the outcome. It grants
// nothing; screens do that when they hear of a completed video. It also starts the advert network, after consent.
#pragma once

#include "core/singleton.h"

namespace puffmere {

class AdMobController_BoostScreen;
class MainVideoUnit;
class VideoUnit;

enum class AdType { Banner = 1, Video = 2 };

enum class AdPlacement {
    Rescue = 1,
    LifeScreen = 2,
    BoostScreen = 3,
    OnFireShopScreen = 4,
    Other = 5,  // never offered, but a video can be shown under it
    ShopScreen = 6,
    power1 = 7,
    power2 = 8,
    power4 = 9,
    power5 = 10,
    power6 = 11,
    ReMatchEvent = 12,
    DailyReward = 13,
    ComboPower = 14,
};

// Where the free video of a toolbar power is shown. Its availability is asked under power1.
AdPlacement placementOfPower(int powerId);

class AdMobController : public Singleton<AdMobController> {
public:
    // One of the two follows every video that was shown.
    static inline Event<AdPlacement> OnAdVideoCompleted;
    static inline Event<> OnAdVideoFailed;

    // The cloud profile's flag. No rule here reads it.
    bool IsAdvertEnabledFromServer = true;

    // For the launch on which the player consents; on later ones the controller starts by itself.
    void Init();

    // The level gate and the operators' switch.
    bool CheckIfAdsToBeServed(AdPlacement placement) const;
    // Those, the session's cap, the connection and a loaded video.
    bool IsAdAvailable(AdPlacement placement, AdType type = AdType::Video) const;
    // Tests none of the gates again. True when the main unit showed a video.
    bool ShowRewardedVideo(AdPlacement placement);
    // From the start of a video until its event has been raised.
    bool isVideoUnderWay() const;
    // For a build with a source of videos of its own, which ends them here.
    void finishOutsideVideo(AdPlacement placement, bool rewarded);
    // No store of this build sells adverts of its own.
    static bool showAdsForWindowStore() { return false; }
    void ResetAdsSessionCount() { adShownCount_.clear(); }

protected:
    void onCreate() override;
    void onStart() override;

private:
    void SetConsentForMediation();
    void InitializeAds();
    void enableUnits();
    void onVideoFinished(bool rewarded);
    void UpdateAdShownCount();

    Ref<MainVideoUnit> mainUnit_;
    Ref<AdMobController_BoostScreen> boostUnit_;
    AdPlacement currentAd = AdPlacement::Other;
    // Videos completed in this session.
    std::map<AdPlacement, int> adShownCount_;
    bool isAdsInitialize = false;
};

inline AdMobController& ads() { return AdMobController::Instance(); }

}  // namespace puffmere
