/*
 * Keeps a full-screen advert loaded and decides whether it may follow a level. IsAdAvailable()
 * tests all the gates, while ShowInterstitial() tests again only the removal of adverts and the
 * load, so callers ask first. Init() schedules the first load, and closing an advert schedules the
 * next.
 */
#include "services/adverts/interstitial.h"

#include "core/profile.h"
#include "platform/device.h"
#include "save/ip_address_manager.h"
#include "services/adverts/banner.h"
#include "services/remote_config.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

constexpr float firstRequestDelay = 1;
constexpr float delayWhenMissed = 5;
constexpr float delayAfterShowing = 2.5f;
constexpr float watchdogRetryDelay = 30;
constexpr float watchdogPeriod = 60;
constexpr std::string_view watchdog = "CheckVideoFailed";

}  // namespace

void AdMobController_Interstitial::Init() {
    if (AdMobController_Banner::removeAds()) return;
    const bool live = IpAddressManager::Instance().gameUserType != GameUser::Local;
    slot_.EnableAdMob(live, [this](AdNotice notice) { onNotice(notice); });
    slot_.RequestCount = 0;
    slot_.requestIn(firstRequestDelay);
}

bool AdMobController_Interstitial::CheckIfIAdsToBeServed(bool forFixLevels) const {
    const RemoteConfig& config = remoteConfig();
    if (AdMobController_Banner::removeAds() ||
        (!forFixLevels && profile().LastUnlockedLevel < config.inter_ads_cap_level))
        return false;
    // The first session is barred only when the setting is exactly "false"; any other text lets
    // adverts through.
    return sessionManager().SessionCount > 1 || config.show_ad_on_first_session != "false";
}

bool AdMobController_Interstitial::IsAdAvailable(bool forFixLevels) {
    if (!CheckIfIAdsToBeServed(forFixLevels) || !device().isReachable()) return false;
    // With a frequency of 3, attempts 3 and 6 pass while 4 and 5 do not. Fixed levels skip this
    // rhythm.
    if (!forFixLevels && sessionManager().AttemptsOnSession % remoteConfig().ads_frequency_attempt != 0) return false;
    if (slot_.isLoaded()) return true;
    slot_.requestIn(delayWhenMissed);
    return false;
}

bool AdMobController_Interstitial::ShowInterstitial() {
    // Adverts may have been removed since the result screen asked.
    if (AdMobController_Banner::removeAds() || !slot_.isLoaded()) return false;
    adNetwork().show(AdFormat::Interstitial);
    return true;
}

void AdMobController_Interstitial::RequestInterstitial() {
    // A loaded advert is kept; without this test the discard below would drop it.
    if (AdMobController_Banner::removeAds() || slot_.isLoaded() || !slot_.mayLoad()) return;
    cancelCalls(watchdog);
    isinterstitialfailed = false;
    adNetwork().discard(AdFormat::Interstitial);
    slot_.load();
}

void AdMobController_Interstitial::CheckVideoFailed() {
    cancelCalls(watchdog);
    if (std::exchange(isinterstitialfailed, false))
        slot_.requestIn(watchdogRetryDelay);
    else if (!slot_.isLoaded())
        after(watchdogPeriod, [this] { CheckVideoFailed(); }, watchdog);
}

void AdMobController_Interstitial::onNotice(AdNotice notice) {
    if (notice == AdNotice::FailedToLoad) isinterstitialfailed = true;
    // A load or a closed advert ends the run of failures, so five tries are open again. A failure
    // schedules nothing here, because the slot already does.
    if (notice == AdNotice::Loaded || notice == AdNotice::Closed) slot_.RequestCount = 0;
    if (notice == AdNotice::Closed) slot_.requestIn(delayAfterShowing);
}

}  // namespace puffmere
