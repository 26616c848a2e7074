/*
 * Chooses which help the booster screen shows, delays its appearance and records that it was seen.
 * Each call of begin queues at most one, preferring the booster help, then the video help, then
 * the tournament hint, under a shared tag by which cancelPending drops it. HideBannerOnHelp links
 * the helps to the advert banner: it marks a banner that is held back for a help, and
 * bringBannerBack reads it before clearing it.
 */
#include "screens/boost/boost_helps.h"

#include "core/constants.h"
#include "core/level_track.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "engine/render/animator.h"
#include "engine/render/grouping.h"
#include "layout/orientation_detector.h"
#include "save/game_data_manager.h"
#include "screens/boost/booster_loadout.h"
#include "screens/boost/star_tournament_help.h"
#include "services/adverts/banner.h"
#include "social/facebook_helper.h"
#include "tournaments/countdowns.h"

namespace puffmere {
namespace {

const IntPref BoostHelpDone{"BoostHelpDone"};
const IntPref WatchVideoHelp{"WatchVideoHelp"};
const IntPref Show_PreviousLevel_Help{"Show_PreviousLevel_Help"};

constexpr std::string_view pending = "showHelp";
constexpr float tournamentHintDelay = 0.4f;
constexpr float boosterHelpDelay = 0.5f;
constexpr float videoHelpDelay = 0.6f;
constexpr float bubbleExitTime = 0.6f;
constexpr float bannerDelay = 1.2f;

constexpr int videoOrder = 1;
constexpr int boosterOrder = 2;

void markSeen(const IntPref& help) {
    help.set(1);
    preferences().saveSoon();
}

// Tolerates objects without a DrawOrder, since showHelp raises only the buttons that can be used.
void lower(const Object& object) {
    if (auto* order = object.tryGet<DrawOrder>()) order->remove();
}

bool isTournamentHintDue() {
    return currentLevelTrack() == LevelTrack::Normal && Show_PreviousLevel_Help.get() == 0 &&
           starTournamentTimer().TournamentRemainingTime > 0;
}

bool isBannerUp() { return banner().isBannerDownloaded && banner().isBannerShowing; }

// The friends' scores take the banner's place.
bool isBannerWaitingForHelp() {
    return banner().HideBannerOnHelp && banner().isBannerDownloaded && !banner().isBannerShowing &&
           isInternetAvailable() && !FacebookHelper::Instance().isUserLoggedIn();
}

}  // namespace

REGISTER_COMPONENT(BoostHelps);

void BoostHelps::onCreate() {
    onClick("HelpContainer", [this] {
        if (touchGate().isTouchAvailable()) endBoosterHelp();
    });
    onClick("Help/pop-bg", [this] {
        if (touchGate().isTouchAvailable() && DisableVideoHelp()) touchGate().DisableTouchForDelay();
    });
}

void BoostHelps::onDisable() { banner().HideBannerOnHelp = false; }

void BoostHelps::begin(bool isStuck) {
    const bool helpSeen = BoostHelpDone.get() != 0;
    // Being stuck overrides the seen mark, so a player who has closed this help before gets it
    // again after enough losses.
    const bool boosterHelp = profile().LastUnlockedLevel >= boosterTable.front().unlockLevel && (!helpSeen || isStuck);
    // Waits until the booster help has been seen, so a new player is never shown both on one
    // visit.
    const bool videoHelp = !boosterHelp && helpSeen && part("VideoOffer").activeSelf() && !WatchVideoHelp.exists();

    if (boosterHelp) {
        after(boosterHelpDelay, [this] { showHelp(); }, pending);
    } else if (videoHelp) {
        after(videoHelpDelay, [this] { showVideoHelp(); }, pending);
    } else if (isTournamentHintDue()) {
        // Touch is off for as long as the hint is pending, so a tap cannot open something else in
        // the meantime.
        touchGate().DisableTouchForDelay(tournamentHintDelay);
        after(tournamentHintDelay, [this] { CheckForTournamentHelp(); }, pending);
    }
    // Carries no tag, so cancelPending does not stop it. At 1.2 s it runs later than the helps,
    // which come at 0.5 or 0.6 s, and by then the flag tells whether a banner is being held back.
    after(bannerDelay, [] {
        if (!isBannerWaitingForHelp()) banner().HideBanner();
    });
}

void BoostHelps::cancelPending() { cancelCalls(pending); }

void BoostHelps::showHelp() {
    setShown("HelpContainer", true);
    for (const Ref<Object>& button : part("PowerContainer").children()) {
        if (!button->activeSelf() || button->child("disable").activeSelf()) continue;
        button->add<DrawOrder>(boosterOrder);
        // Moved to each usable button in turn, so the hand ends on the last one.
        part("HandAnimMove").setParent(button, Keep::Local);
    }
    // Set even with no banner up, so that one downloaded during the help counts as waiting and can
    // be shown when the help ends.
    banner().HideBannerOnHelp = true;
    if (isBannerUp()) banner().HideBanner();
}

bool BoostHelps::endBoosterHelp() {
    Object& help = part("HelpContainer");
    if (!help.activeSelf()) return false;
    for (const Ref<Object>& button : part("PowerContainer").children()) lower(*button);
    // The hand has to return before the container is hidden, or it would stay behind on a booster
    // button.
    part("HandAnimMove").setParent(help, Keep::Local);
    help.hide();
    markSeen(BoostHelpDone);
    bringBannerBack();
    return true;
}

void BoostHelps::showVideoHelp() {
    isHelp = true;
    part("VideoOffer").add<DrawOrder>(videoOrder);
    setShown("VideoOffer/Help", true);
    if (!isBannerUp()) return;
    banner().HideBannerOnHelp = true;
    banner().HideBanner();
}

bool BoostHelps::DisableVideoHelp() {
    // Clearing the flag first makes a second call during the bubble's exit return false, so the
    // help ends only once.
    if (!std::exchange(isHelp, false)) return false;
    // Now, since the screen may be gone before the bubble is.
    markSeen(WatchVideoHelp);
    bringBannerBack();
    part<Animator>("VideoOffer/Help").trigger("Despawn");
    // The button stays raised while the bubble plays its exit, and is lowered together with hiding
    // it.
    afterReal(bubbleExitTime, [this] {
        lower(part("VideoOffer"));
        setShown("VideoOffer/Help", false);
    });
    return true;
}

void BoostHelps::bringBannerBack() {
    // The check reads HideBannerOnHelp, so it must come before the flag is cleared.
    if (isBannerWaitingForHelp() && !isLandscape()) banner().ShowBanner();
    banner().HideBannerOnHelp = false;
}

void BoostHelps::CheckForTournamentHelp() {
    const LevelData* record = gameData().levels.GetLevelData(session().LevelNo);
    // A level whose stars were made up was never played: it holds none of the player's, as the tournament counts.
    const bool hasStarsToEarn = record && !record->Substitute && (record->LevelStar == 1 || record->LevelStar == 2);
    // Gives up if another window is on top. The hint is marked as seen only after this check, so
    // it remains due for a later visit.
    if (!hasStarsToEarn || windows().PeekWindow() != &object()) return;
    Show_PreviousLevel_Help.set(1);
    StarTournament_Help::open(*record);
}

}  // namespace puffmere
