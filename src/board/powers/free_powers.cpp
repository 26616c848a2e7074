/*
 * Offers a player who is running short a power in return for a video, and hands it over once the
 * video has ended. The decision, the explanation and the offer itself are separate steps: the
 * first time an event asks for the explanation, and later the offer goes straight onto the
 * buttons. The list of offered powers is the shared state, which the toolbar reads to choose a
 * badge and a press reads to choose between video and shop. A completed video changes the saved
 * stock at once, and the toolbar is redrawn when the gift's animation has landed.
 */
#include "board/powers/free_powers.h"

#include "board/game_play.h"
#include "board/objectives/arcs.h"
#include "board/objectives/flight.h"
#include "board/online_play.h"
#include "board/powers/power_bar.h"
#include "board/powers/power_button.h"
#include "board/powers/power_lessons.h"
#include "board/powers/toolbar_powers.h"
#include "core/constants.h"
#include "core/messages.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "save/game_data_manager.h"
#include "services/adverts/video_button.h"
#include "services/analytics.h"
#include "services/remote_config.h"

namespace puffmere {

namespace {

constexpr float offerDelay = 0.5f;
constexpr float giftBeat = 0.5f;
constexpr float prizeScale = 1.75f;
constexpr float landedScale = 0.7f;
// Taken from the arc itself, so that the waits and the shrinking prize below keep step with the
// flight.
constexpr float flightTime = arcs::SlerpTest2.timeToTravel;
constexpr float landingPause = 0.1f;

// Zero when the level has no saved progress or has been won, so that failures on a beaten level do
// not count towards the offer.
int retriesOfUnbeatenLevel() {
    const LevelData* progress = gameData().levels.GetLevelData(session().LevelNo);
    return progress && !progress->wonByPlayer() ? progress->LevelRetry : 0;
}

AdPlacement placementOf(GameRewardType power) { return placementOfPower(powerInfo(power).id()); }

}  // namespace

Object& openGiftBox() { return instantiate("Prefabs/Popups/FreePowerRewardGamePlay", gamePlay().object()); }

void FreePowers::onCreate() {
    listenWhileLive(AdMobController::OnAdVideoCompleted,
                    [this](AdPlacement placement) { AdMobController_OnAdVideoCompleted(placement); });
    listen(LevelStatistics::OnFreePower, [this] { othervideowatched = true; });
}

// All four tests must hold, and the limits themselves still qualify: with limits of 50 coins, 2
// powers and 3 retries, a player with exactly those gets the offer if a usable power is at zero.
// That last test makes sure that there is a button to put the offer on.
bool FreePowers::CheckForWatchVideo() const {
    const RemoteConfig& config = remoteConfig();
    return profile().Coins <= config.watchvideo_gameplay_min_coins &&
           powerBar().GetTotalPowerCount() <= config.watchvideo_gameplay_min_powercount &&
           retriesOfUnbeatenLevel() >= config.watchvideo_gameplay_retry && powerBar().anyOnePowerZero();
}

void FreePowers::EnableVideoButtonOnPowers() {
    if (session().LevelNo != profile().LastUnlockedLevel) return;
    if (!ads().IsAdAvailable(AdPlacement::power1) || !CheckForWatchVideo()) return;
    // The flag is read here but not set; until it is set, the event asks for the explanation and
    // the buttons stay as they are.
    if (prefs::GamePlayVideoHelp.get() != 0) {
        after(offerDelay, [this] { UpdatePowerCountWatchVideo(); });
    } else {
        analytics().Watch_video_popup_display(session().LevelNo);
        powerLessons().videoOfferDue.raise();
    }
}

void FreePowers::UpdatePowerCountWatchVideo(Ref<Object> btn) {
    // Redrawn before anything new is listed, so a newly offered button keeps its ordinary badge
    // until its own announcement.
    powerBar().UpdatePowerCount();
    const Ref<Object> trail = btn ? btn->parent()->find("videoBtnTrail") : nullptr;
    for (const ToolbarPower& power : toolbarPowers) {
        if (!powerBar().isUsable(power.type) || gameData().game.getPowerCount(power.type) > 0) continue;
        // Listed before the trail takes off, so a press during the flight already leads to the
        // video.
        offered_.add(power.type);
        if (trail) {
            start(trailAnimation(trail->clone(), power.type));
        } else {
            powerBar().button(power.type).announceVideo();
        }
    }
}

Routine FreePowers::trailAnimation(Ref<Object> trail, GameRewardType power) {
    // It outlives the popup.
    trail->layer = trail->effectiveLayer();
    trail->setParent(object());
    trail->show();
    const Vec2 goal = positionSeenBy(trail, powerBar().button(power).badge());
    flyInArc(*trail, goal, arcs::SlerpTest2);
    co_await seconds(flightTime + landingPause);
    trail->destroy();
    // The offer may have been used up during the flight, and the video badge must not come back
    // then.
    if (isOffered(power)) powerBar().button(power).announceVideo();
}

void FreePowers::PowerWatchVideoCondition(GameRewardType powerId) const { watchVideo(placementOf(powerId)); }

// The videos of other screens end with the same event.
void FreePowers::AdMobController_OnAdVideoCompleted(AdPlacement placement) {
    for (const ToolbarPower& power : toolbarPowers) {
        if (placementOf(power.type) != placement) continue;
        othervideowatched = true;
        // The offer is closed and the power credited before the animation starts, so the gift does
        // not depend on the animation reaching its end.
        offered_.remove(power.type);
        onlinePlay().countCompletedVideo();
        gameData().game.addPower(power.type, 1);
        analytics().Watch_video_location(fmt::format("gameplay_watchvideo_{}", power.analyticsName));
        analytics().Watch_video_popup_claim(session().LevelNo, power.analyticsName);
        start(addPowerFromVideo(power.type));
    }
}

Routine FreePowers::addPowerFromVideo(GameRewardType power) {
    // Only the position is kept, because the box removes itself once it has burst.
    const Vec3 box = openGiftBox().position;
    co_await seconds(giftBeat);

    const Ref<Object> prize = instantiate("Prefabs/GamePlay/BoostPower", object());
    prize->get<Sprite>().setSprite(fmt::format("power-{}", powerInfo(power).id()));
    prize->setXY(box);
    scaleTo(prize, prizeScale, giftBeat);
    co_await seconds(giftBeat);

    // The prize shrinks from 1.75 to 0.7 over exactly the time that it flies, and so reaches its
    // final size on landing.
    scaleTo(prize, landedScale, flightTime);
    flyInArc(*prize, powerBar().button(power).icon().worldPosition(), arcs::SlerpTest2);
    co_await seconds(flightTime + landingPause);
    prize->destroy();
    // The stock went up when the video ended; the new count appears only now, as the prize reaches
    // the button.
    powerBar().UpdatePowerCount();
}

}  // namespace puffmere
