/*
 * Loads and shows rewarded videos through two units and reports the outcome of each video once.
 * Showing sets isAdClicked, the Rewarded notice marks the video as earned, and Closed schedules
 * SuccessfullyAdDisplay(), which raises finished and calls afterVideo(). Both units listen to the
 * same advert format, so isAdClicked keeps the one that showed nothing from reporting the other's
 * video.
 */
#include "services/adverts/video_unit.h"

#include "core/constants.h"
#include "core/date_time.h"
#include "engine/storage/preferences.h"
#include "platform/device.h"
#include "save/ip_address_manager.h"
#include "services/analytics.h"

namespace puffmere {
namespace {

const IntPref userage{"userage", 1};
const IntPref PersionalizeEnabled{"PersionalizeEnabled"};

constexpr int youngestTeenager = 14;
constexpr float reconnectWait = 3;

// The second unit keeps out of the main one's way.
constexpr float secondUnitDelay = 5;
constexpr float secondUnitReconnectDelay = 2;
constexpr float watchdogPeriod = 60;
constexpr std::string_view watchdog = "CheckVideoFailed";

}  // namespace

VideoUnit::VideoUnit(const Rules& rules)
    : slot_(*this, AdFormat::Video, rules.unit, rules.retryDelay, [this] { RequestVideo(); }),
      outcomeDelay_(rules.outcomeDelay) {}

void VideoUnit::onCreate() {
    listen(Application::pauseChanged, [this](bool paused) { setAway(paused); });
    listen(Application::focusChanged, [this](bool focused) { setAway(!focused); });
}

void VideoUnit::setAway(bool away) {
    // Pause and focus can report the same departure; the second report changes nothing, so
    // CallFromPause() runs once for both.
    if (std::exchange(PauseCalled, away) != away) CallFromPause(away);
}

void VideoUnit::enable(bool live) {
    slot_.EnableAdMob(live, [this](AdNotice notice) { onNotice(notice); });
}

AdRequest VideoUnit::CreateAdRequest() {
    AdRequest request;
    if (!Constants::isFamilyApp) return request;
    const int age = userage.get();
    // An age of 13 is child-directed, 14 is not. In 2024 an age of 20 gives the birthday
    // 2004-12-28: only the year comes from the age.
    request.childDirected = age < youngestTeenager;
    request.birthday = fmt::format("{}-12-28", dateOf(toLocal(utcNow())).year - age);
    return request;
}

bool VideoUnit::ShowRewardedVideo() {
    if (!hasVideo()) return false;
    // Set before show(), so that a notice raised during the call already counts.
    isAdClicked = true;
    adNetwork().show(AdFormat::Video);
    return true;
}

// The outcome follows the video's closing rather than the game's regaining the focus: on a desktop the player may
// turn to another window and back while a video is still playing.
void VideoUnit::onNotice(AdNotice notice) {
    if (notice == AdNotice::Loaded || notice == AdNotice::FailedToLoad) onLoadEnded(notice == AdNotice::Loaded);
    if (!isAdClicked) return;
    if (notice == AdNotice::Rewarded) isWatchSuccessfully = true;
    // A Rewarded notice that arrives within the delay after closing still counts.
    if (notice == AdNotice::Closed) afterReal(outcomeDelay_, [this] { SuccessfullyAdDisplay(); });
}

void VideoUnit::SuccessfullyAdDisplay() {
    // A second Closed notice for the same video ends here. Both flags are cleared before the
    // listeners hear of the outcome, so they find the unit free again.
    if (!std::exchange(isAdClicked, false)) return;
    analytics().Firebase_UpdateAdLoadedFlag();
    finished.raise(std::exchange(isWatchSuccessfully, false));
    slot_.RequestCount = 0;
    afterVideo();
}

MainVideoUnit::MainVideoUnit() : VideoUnit({.unit = "video", .retryDelay = 2, .outcomeDelay = 0.2f}) {}

void MainVideoUnit::EnableAdMob() {
    enable(isLivePlayerOfRelease());
    LoadRewardedAds();
}

void MainVideoUnit::LoadRewardedAds() {
    // networkNeeded is raised only for a slot that was never enabled; an enabled one that is
    // offline or out of tries does nothing here.
    if (slot_.mayLoad())
        slot_.load(CreateAdRequest());
    else if (!slot_.isInitialized())
        networkNeeded.raise();
}

void MainVideoUnit::CallFromPause(bool isPaused) {
    if (PersionalizeEnabled.get() == 1) restart(InternetConnectionCheck(isPaused), "InternetConnectionCheck");
}

Routine MainVideoUnit::InternetConnectionCheck(bool isPaused) {
    if (isPaused) {
        // There is no next frame to wait for until the pause is over.
        isInternetFlag = isInternetFlag || !device().isReachable();
        co_return;
    }
    co_await seconds(reconnectWait);
    // The connection is tested first, so the flag survives a return that is still offline and the
    // next return can try again.
    if (!device().isReachable() || !std::exchange(isInternetFlag, false)) co_return;
    slot_.RequestCount = 0;
    LoadRewardedAds();
}

AdMobController_BoostScreen::AdMobController_BoostScreen()
    : VideoUnit({.unit = "boostVideo", .retryDelay = 1, .outcomeDelay = 0}) {}

void AdMobController_BoostScreen::EnableAdMob() {
    enable(IpAddressManager::Instance().gameUserType == GameUser::Live);
    slot_.requestIn(secondUnitDelay);
}

void AdMobController_BoostScreen::RequestVideo() {
    if (!slot_.mayLoad()) return;
    isVideoDownload = hasLoadFailed_ = false;
    restartWatchdog();
    slot_.load(CreateAdRequest());
}

void AdMobController_BoostScreen::onLoadEnded(bool loaded) { (loaded ? isVideoDownload : hasLoadFailed_) = true; }

void AdMobController_BoostScreen::afterVideo() {
    isVideoDownload = hasLoadFailed_ = false;
    cancelCalls(watchdog);
    slot_.requestIn(secondUnitDelay);
}

void AdMobController_BoostScreen::CallFromPause(bool isPaused) {
    const bool online = device().isReachable();
    if (isPaused && !online) isInternetFlag = true;
    if (!isPaused && isVideoDownload) analytics().Firebase_UpdateAdLoadedFlag();
    // The flag is spent last, so it stays set while the device is offline or a video is at hand.
    if (online && !hasVideo() && std::exchange(isInternetFlag, false)) slot_.requestIn(secondUnitReconnectDelay);
}

void AdMobController_BoostScreen::CheckVideoFailed() {
    // A failure leads to a new request; with neither a failure nor a video, the watch goes on for
    // another period.
    if (std::exchange(hasLoadFailed_, false))
        slot_.requestIn(watchdogPeriod);
    else if (!isVideoDownload)
        restartWatchdog();
}

void AdMobController_BoostScreen::restartWatchdog() {
    cancelCalls(watchdog);
    after(watchdogPeriod, [this] { CheckVideoFailed(); }, watchdog);
}

}  // namespace puffmere
