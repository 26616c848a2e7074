/*
 * Decides after changes of screen or orientation, and after each load, whether the banner shows,
 * and keeps the room for it in step. The listeners call decideSoon(), which restarts
 * changeAdStatus(); that routine lets the screen settle, then hides, drops or shows the banner and
 * asks for a new one when none is loaded. Load notices come back through onNotice() and lead to
 * another decision. Hiding keeps a loaded banner for later, while dropping clears
 * isBannerDownloaded too, so a new load is needed.
 */
#include "services/adverts/banner.h"

#include "core/boss_lesson.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/lists.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/screen_stack.h"
#include "core/social_side.h"
#include "engine/render/screen.h"
#include "layout/orientation_detector.h"
#include "platform/device.h"
#include "services/remote_config.h"

namespace puffmere {
namespace {

// A 1080 by 2160 screen has a ratio of 2.0 and counts as extra tall; 1080 by 1920, about 1.78,
// does not.
constexpr float extraTallRatio = 1.91f;
constexpr float firstRequestDelay = 3;
constexpr float delayFromEpisode = 1;
// Screens change in bursts, and only the last change counts.
constexpr float settleTime = 0.5f;

constexpr std::string_view boostScreen = "Loading_indicator_boost";
constexpr std::string_view screensForHideAd[] = {"ShopScreen", "ShopScreen_gameplay", "p_Sale",
                                                 "p_Sale_2",   "p_Sale_super",        "StartupScreen",
                                                 "MoreGames",  "p_FBSendLife",        "PowerPurchase"};

// The levels that open with a tutorial.
constexpr int HelpLevels[] = {1,    2,    3,    4,    6,    7,    8,    9,    10,   12,  13,   14,   19,
                              20,   24,   28,   33,   46,   47,   50,   91,   102,  136, 196,  226,  271,
                              316,  436,  481,  556,  631,  691,  751,  796,  841,  946, 1006, 1096, 1216,
                              1366, 1516, 1666, 1816, 1966, 2146, 2356, 2566, 2776, 3001};

bool isHelpLevel() {
    const Ref<LevelScreen> screen = controller().level;
    // Tested before the track, so the combo lesson counts as help on any track; the list and the
    // boss lesson hold only for normal levels.
    if (screen && screen->isTeachingComboPower()) return true;
    if (currentLevelTrack() != LevelTrack::Normal) return false;
    const int level = session().LevelNo;
    return contains(HelpLevels, level) || (screen && screen->isBossLevel() && teachesBossAttack(level));
}

bool loggedIn() { return socialSide().isUserLoggedIn(); }

// These leave no room for a banner, so none is sent for either.
bool rulesOutBanner(std::string_view screen) {
    return contains(screensForHideAd, screen) || isLandscape() ||
           (screen.find(boostScreen) != std::string_view::npos && loggedIn());
}

std::string topName() { return windows().empty() ? screens().PeekScreenName() : windows().PeekWindowName(); }

void makeRoomOnMap(bool room) {
    const Ref<MapScreen> map = controller().map;
    if (!map) return;
    room ? map->AdjustAfterBannerShowing() : map->AdjustAfterBannerAdsRemoved();
}

void makeRoomInLevel(bool room) {
    if (controller().level) controller().level->GamePlayBannerPlacementUpdate(room);
}

}  // namespace

void AdMobController_Banner::onCreate() {
    if (!settleIn()) return;
    // A closing screen is passed on without its name, because the decision must then be about
    // whatever is on top after it.
    listen(windows().OnScreenStatusUpdatedEventBannerAds,
           [this](bool isSpawn, const std::string& name) { decideSoon(isSpawn ? name : ""); });
    listen(OrientationDetector::OnOrientationChanged, [this](Orientation) {
        isExtraTallDevice = initializeBannerAds && GetExtraTallDevice();
        // A landscape screen has no room for it even while the decision waits for the screen to settle.
        if (isLandscape() && isBannerShowing) {
            makeRoomOnMap(false);
            HideBanner();
        }
        decideSoon();
    });
    listen(RemoteConfig::OnRemoteConfigVariableDownloaded, [this] { onRemoteConfigDownloaded(); });
}

bool AdMobController_Banner::removeAds() { return prefs::IfRemovedAds.get() != 0; }

bool AdMobController_Banner::GetExtraTallDevice() {
    const Vec2 size = Screen::size();
    return std::max(size.x, size.y) > extraTallRatio * std::min(size.x, size.y);
}

void AdMobController_Banner::Init() {
    initializeBannerAds = true;
    isExtraTallDevice = GetExtraTallDevice();
    EnableAdMob();
}

void AdMobController_Banner::EnableAdMob() {
    // Returning early leaves the slot uninitialized, which keeps decideSoon() idle and lets a
    // later configuration download try again.
    if (removeAds() || !remoteConfig().bannerEnabled()) return;
    slot_.EnableAdMob(isLivePlayerOfRelease(), [this](AdNotice notice) { onNotice(notice); });
    slot_.RequestCount = 0;
    slot_.requestIn(firstRequestDelay);
}

void AdMobController_Banner::onRemoteConfigDownloaded() {
    if (!remoteConfig().bannerEnabled()) {
        // Dropped before the new decision, which then finds nothing loaded and takes the banner's
        // room back.
        dropBanner();
        adNetwork().discard(AdFormat::Banner);
        decideSoon();
    } else if (initializeBannerAds && !slot_.isInitialized()) {
        EnableAdMob();
    }
}

void AdMobController_Banner::RequestBanner() {
    const RemoteConfig& config = remoteConfig();
    if (removeAds() || isBannerDownloaded || !slot_.mayLoad()) return;
    if (!config.bannerEnabled() || profile().LastUnlockedLevel < config.bannerFirstLevel()) return;
    adNetwork().discard(AdFormat::Banner);
    isBannerRequested = true;
    slot_.load({.unitId = {}, .width = static_cast<int>(Screen::size().x)});
}

void AdMobController_Banner::onNotice(AdNotice notice) {
    // A failure only clears the flags below, since the slot has already scheduled the retry.
    if (notice != AdNotice::Loaded && notice != AdNotice::FailedToLoad) return;
    isBannerRequested = false;
    isBannerDownloaded = notice == AdNotice::Loaded;
    if (!isBannerDownloaded) return;
    slot_.RequestCount = 0;
    OnAdBannerShowing.raise();
    if (!isBannerShowing) adNetwork().hideBanner();
    decideSoon();
}

void AdMobController_Banner::ShowBanner(BannerPlace place, bool FromEpisode) {
    if (!FromEpisode) return showNow(place);
    // A popup that hides the banner may have opened meanwhile.
    after(delayFromEpisode, [this] {
        if (!rulesOutBanner(topName()) && !isHiddenOn(topName())) showNow(BannerPlace::Bottom);
    });
}

void AdMobController_Banner::showNow(BannerPlace place) {
    if (removeAds()) return;
    // Offline the banner is forgotten rather than just hidden, so it takes a new load to show one
    // again.
    if (!device().isReachable()) return dropBanner();
    if (isBannerDownloaded) {
        currentBaneerPlace = place;
        adNetwork().show(AdFormat::Banner);
        isBannerShowing = true;
        OnAdBannerShowing.raise();
        return;
    }
    if (!isBannerRequested) {
        slot_.RequestCount = 0;
        RequestBanner();
    }
    dropBanner();
}

void AdMobController_Banner::HideBanner() {
    isBannerShowing = false;
    adNetwork().hideBanner();
}

void AdMobController_Banner::dropBanner() {
    isBannerDownloaded = isBannerRequested = false;
    HideBanner();
}

void AdMobController_Banner::callRemoveAds() {
    // Set before hiding: RequestBanner() and showNow() read it, so a decision that is still
    // waiting cannot bring the banner back.
    prefs::IfRemovedAds.set(1);
    makeRoomOnMap(false);
    HideBanner();
}

void AdMobController_Banner::decideSoon(std::string screen) {
    // Until the slot has its unit id there is nothing to decide. A restart replaces the waiting
    // decision, so three changes within half a second lead to one.
    if (slot_.isInitialized()) restart(changeAdStatus(std::move(screen)), "changeAdStatus");
}

bool AdMobController_Banner::isHiddenOn(std::string_view screen) const {
    // The friends' scores take the banner's place.
    if (isResultScreen(screen)) return loggedIn();
    // On the normal track, level 6 is in HelpLevels and hides the banner even on an extra tall
    // device; on other devices every level hides it.
    if (screen == screenNames::level) return !isExtraTallDevice || isHelpLevel();
    if (screen == screenNames::map) return currentLevelTrack() != LevelTrack::Normal;
    return screen == boostScreen && HideBannerOnHelp;
}

Routine AdMobController_Banner::changeAdStatus(std::string screen) {
    co_await seconds(settleTime);
    // An empty name is resolved only after the wait, so popups that opened or closed meanwhile are
    // taken into account. With nothing on top, no decision is made.
    if (screen.empty()) screen = topName();
    if (screen.empty()) co_return;
    if (rulesOutBanner(screen)) {
        makeRoomOnMap(false);
        HideBanner();
        co_return;
    }

    const bool inLevel = screen == screenNames::level;
    // All three cases take the room back and clear the flags. The lines at the end then try a new
    // load, which RequestBanner() refuses while adverts are removed or the device is offline.
    if (removeAds() || !device().isReachable() || !isBannerDownloaded) {
        co_await seconds(settleTime);
        if (inLevel && isExtraTallDevice) makeRoomInLevel(false);
        makeRoomOnMap(false);
        dropBanner();
    } else if (isHiddenOn(screen)) {
        if (screen == screenNames::map) makeRoomOnMap(false);
        HideBanner();
    } else {
        // The map gets its room before the wait, the level after it, just ahead of the banner
        // itself.
        if (!inLevel && screen != boostScreen) makeRoomOnMap(true);
        co_await seconds(settleTime);
        if (inLevel) makeRoomInLevel(true);
        showNow(BannerPlace::Bottom);
    }

    if (isBannerDownloaded) co_return;
    // Reached only without a loaded banner. Clearing the count gives the new request five fresh
    // tries.
    slot_.RequestCount = 0;
    RequestBanner();
}

}  // namespace puffmere
