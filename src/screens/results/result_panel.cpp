/*
 * Runs what the result screens share as they open and close, and leaves behind the flags and the
 * level number that the map goes by. Opening holds back the startup offer; OnCloseClick() and the
 * device's back button allow it again, while goToLevel() leaves it held back. A subclass that
 * overrides a lifecycle method has to call the one here too, or these steps are lost.
 */
#include "screens/results/result_panel.h"

#include "board/flow/result_animations.h"
#include "board/game_play.h"
#include "board/objectives/moves.h"
#include "core/back_routing.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "events/offers.h"
#include "level/level_document.h"
#include "screens/episode_level_data.h"
#include "services/adverts/interstitial.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

constexpr int lastLevelWithoutPromotions = 3;

// Not on the way back from a tournament's level.
void allowStartupOffer(bool allowed) {
    StartupOfferController::Instance().doShowPopup = allowed && currentLevelTrack() != LevelTrack::Event;
}

}  // namespace

LevelFacts LevelFacts::ofOpenLevel() {
    // Without a built board the defaults stand: no boss, untimed, 0 moves left.
    if (!GamePlay::instance || !gamePlay().isBoardBuilt()) return {};
    return {level().boss.mode, level().general.mode == LevelMode::Time, moves().moveCounter};
}

void ResultPanel::onCreate() {
    listenWhileLive(OnDeviceBackPressed, [] { allowStartupOffer(true); });
}

void ResultPanel::onEnable() { allowStartupOffer(false); }

void ResultPanel::onDisable() {
    cancelAllCalls();
    setShown("server_leaderboard", false);
    setString("txt-scoreValue", "0");
    // Reading the flag also clears it, so one request gives at most one advert.
    if (std::exchange(showAd, false)) interstitial().ShowInterstitial();
}

void ResultPanel::OnCloseClick() {
    allowStartupOffer(true);
    // True on an even count, 0 included, once level 4 is unlocked.
    if (sessionManager().AttemptsOnSession % 2 == 0 && profile().LastUnlockedLevel > lastLevelWithoutPromotions)
        controller().isCalledFromLevelCompleted = true;
    OnCloseButtonPressed();
}

void ResultPanel::goToLevel(int level) {
    const LevelTrack track = currentLevelTrack();
    // The session and the track get the same capped number: on a track of 50 levels, 51 becomes
    // 50.
    session().levelName = currentLevel(track) = std::min(level, levelCount(track));
    EpisodeData._callBoostScreen = true;
    OnCloseButtonPressed();
}

void ResultPanel::showBoss(BossMode boss) const {
    setShown("BossMode", boss != BossMode::None);
    setShown("BossMode/Boss", boss == BossMode::First);
    setShown("BossMode/Boss2", boss == BossMode::Second);
}

void ResultPanel::countUpScore(int score) const {
    auto& counter = part<s_ScoreAnimation>("txt-scoreValue");
    counter.Score = score;
    counter.DoAnimation();
}

}  // namespace puffmere
