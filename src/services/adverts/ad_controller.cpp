/*
 * Decides whether a placement may offer a rewarded video, starts it on one of two video units, and
 * books the outcome. Starting up needs consent and a network, and ends in enabling the units, the
 * banner and the interstitial. Both units report to one handler that is told only whether the
 * video paid, so currentAd carries the placement from the showing to the reward. Each paid video
 * raises the placement's count, which the next availability check compares with its limit.
 */
#include "services/adverts/ad_controller.h"

#include "core/game_editor.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "platform/device.h"
#include "save/game_data_manager.h"
#include "services/adverts/advert_id.h"
#include "services/adverts/banner.h"
#include "services/adverts/interstitial.h"
#include "services/adverts/video_unit.h"
#include "services/analytics.h"
#include "services/messaging.h"
#include "services/remote_config.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

const IntPref TotalAdsShown{"TotalAdsShown"};
const IntPref WatchVideoSession{"WatchVideoSession"};

enum class Gate { Open, InLevelSwitch, AboveCapLevel };

struct PlacementRule {
    AdPlacement placement;
    Gate gate = Gate::AboveCapLevel;
    // Null means no limit on the count. A member pointer, not a value, so each check reads the
    // limit that the remote config holds at that moment.
    int RemoteValues::* perSession = nullptr;
};

// A placement without a row here is refused by IsAdAvailable, whatever the units have ready.
constexpr PlacementRule placementRules[] = {
    {AdPlacement::Rescue, Gate::InLevelSwitch, &RemoteValues::rescue_ads_per_session},
    {AdPlacement::LifeScreen, Gate::AboveCapLevel, &RemoteValues::life_ads_per_session},
    {AdPlacement::BoostScreen, Gate::AboveCapLevel, &RemoteValues::boost_ads_per_session},
    {AdPlacement::OnFireShopScreen, Gate::AboveCapLevel, &RemoteValues::onfire_ads_per_session},
    {AdPlacement::DailyReward, Gate::AboveCapLevel},
    {AdPlacement::power1, Gate::InLevelSwitch},
    {AdPlacement::power2, Gate::InLevelSwitch},
    {AdPlacement::power4, Gate::InLevelSwitch},
    {AdPlacement::power5, Gate::InLevelSwitch},
    {AdPlacement::power6, Gate::InLevelSwitch},
    {AdPlacement::ShopScreen, Gate::Open},
    {AdPlacement::ReMatchEvent, Gate::Open},
    {AdPlacement::ComboPower, Gate::Open},
};

// Null for a placement that has no button.
const PlacementRule* ruleOf(AdPlacement placement) {
    const auto* rule = std::ranges::find(placementRules, placement, &PlacementRule::placement);
    return rule == std::end(placementRules) ? nullptr : rule;
}

// The first and third videos are matched exactly, so totals of 2, 4 and 5 change nothing, while
// each total from 6 up makes a call. The second argument names the topic of the step before.
void moveWatchTopic(int videos) {
    using enum Topics;
    if (videos >= 16)
        messaging().SubscribeTopics(Fifteen_Plus_Watch_Video, GreaterThanFive_Watch_video);
    else if (videos >= 6)
        messaging().SubscribeTopics(GreaterThanFive_Watch_video, Third_Watch_Video);
    else if (videos == 3)
        messaging().SubscribeTopics(Third_Watch_Video, First_Watch_Video);
    else if (videos == 1)
        messaging().SubscribeTopics(First_Watch_Video, NONE);
}

}  // namespace

// Power 3 and unknown ids become Other, which has no rule and so gets no video.
AdPlacement placementOfPower(int powerId) {
    switch (powerId) {
        case 1: return AdPlacement::power1;
        case 2: return AdPlacement::power2;
        case 4: return AdPlacement::power4;
        case 5: return AdPlacement::power5;
        case 6: return AdPlacement::power6;
        default: return AdPlacement::Other;
    }
}

void AdMobController::onCreate() {
    if (!settleIn()) return;
    mainUnit_ = object().add<MainVideoUnit>();
    boostUnit_ = object().add<AdMobController_BoostScreen>();
    listen(mainUnit_->finished, [this](bool rewarded) { onVideoFinished(rewarded); });
    listen(boostUnit_->finished, [this](bool rewarded) { onVideoFinished(rewarded); });
    // A start that found no network is tried again when the main unit asks for one.
    listen(mainUnit_->networkNeeded, [this] { Init(); });
}

void AdMobController::onStart() { Init(); }

// Can be called repeatedly: without consent it does nothing, and once the units are enabled
// InitializeAds returns early. The mediation options are set before the network is initialized.
void AdMobController::Init() {
    if (GameEditor::withCreator || prefs::GDPRComply.get() != 1) return;
    SetConsentForMediation();
    InitializeAds();
}

void AdMobController::SetConsentForMediation() {
    adNetwork().setMediationOptions({AdvertIdController::wasAsked ? AdvertIdController::AdvertisingId : "myUser"});
}

void AdMobController::InitializeAds() {
    if (isAdsInitialize || !device().isReachable()) return;
    // The answer may come after this controller has gone, hence the Ref check.
    adNetwork().initialize([self = Ref(this)] {
        if (self) self->enableUnits();
    });
}

void AdMobController::enableUnits() {
    // The flag is set only here, so Init called twice before the network answers can bring two
    // answers; the exchange lets just the first enable the units.
    if (std::exchange(isAdsInitialize, true)) return;
    mainUnit_->EnableAdMob();
    banner().Init();
    interstitial().Init();
    boostUnit_->EnableAdMob();
}

bool AdMobController::CheckIfAdsToBeServed(AdPlacement placement) const {
    const PlacementRule* rule = ruleOf(placement);
    if (rule && rule->gate == Gate::Open) return true;
    if (rule && rule->gate == Gate::InLevelSwitch) return remoteConfig().inLevelVideosEnabled();
    // The level must be past the cap: with a cap of 10, level 10 gets no video and level 11 does.
    // Placements without a rule are judged by this too.
    return profile().LastUnlockedLevel > remoteConfig().video_ads_cap_level;
}

bool AdMobController::IsAdAvailable(AdPlacement placement, AdType type) const {
    const PlacementRule* rule = ruleOf(placement);
    if (!rule || type != AdType::Video || !device().isReachable() || !CheckIfAdsToBeServed(placement)) return false;

    const auto counted = adShownCount_.find(placement);
    const int shown = counted == adShownCount_.end() ? 0 : counted->second;
    // With a limit of 3, counts 0 to 2 pass and 3 is refused. A placement that has no entry yet
    // counts as 0.
    if (rule->perSession && shown >= remoteConfig().*rule->perSession) return false;

    // The boost screen relies on its own unit alone; ComboPower accepts a video from either unit.
    if (placement == AdPlacement::BoostScreen) return boostUnit_->hasVideo();
    return mainUnit_->hasVideo() || (placement == AdPlacement::ComboPower && boostUnit_->hasVideo());
}

bool AdMobController::ShowRewardedVideo(AdPlacement placement) {
    // A request that shows nothing must not rename a video whose reward is still to come.
    if (placement != AdPlacement::BoostScreen && mainUnit_->ShowRewardedVideo()) {
        currentAd = placement;
        return true;
    }
    const bool boostUnitServes = placement == AdPlacement::BoostScreen || placement == AdPlacement::ComboPower;
    if (boostUnitServes && boostUnit_->ShowRewardedVideo()) currentAd = placement;
    return false;
}

bool AdMobController::isVideoUnderWay() const { return mainUnit_->awaitsOutcome() || boostUnit_->awaitsOutcome(); }

// For a video that neither unit played: it names the placement itself, then takes the same path as
// theirs, with the same counting and events.
void AdMobController::finishOutsideVideo(AdPlacement placement, bool rewarded) {
    currentAd = placement;
    analytics().Firebase_UpdateAdLoadedFlag();
    onVideoFinished(rewarded);
}

// A video that did not pay is not counted, so it uses up none of the placement's limit. The count
// rises before the event, so a listener that asks IsAdAvailable already gets the new answer.
void AdMobController::onVideoFinished(bool rewarded) {
    if (!rewarded) return OnAdVideoFailed.raise();
    UpdateAdShownCount();
    OnAdVideoCompleted.raise(currentAd);
    analytics().Firebase_SetuserAdwatchCount(true);
}

// Reads currentAd, which must already name the finished video's placement. The count by placement
// lives in this object, the total in a preference. Topics move only for players without a
// purchase.
void AdMobController::UpdateAdShownCount() {
    ++adShownCount_[currentAd];
    const int total = TotalAdsShown.add();
    WatchVideoSession.set(sessionManager().SessionCount);
    if (gameData().purchases.GetTotalPurchase() == 0) moveWatchTopic(total);
}

}  // namespace puffmere
