/*
 * Leads from a finished or failed level to what follows: a result screen, a rescue offer, a fresh
 * copy of the level or, after certain tournament wins, straight to the episode screen. A result is
 * opened and filled by showResult, and then a short routine removes the level's screen. If no
 * result screen opens, that routine is not started and the level's screen stays. Tournament levels
 * have screen names of their own and open them as windows, and TransitToEpisode saves the progress
 * of the wins that show no result.
 */
#include "board/flow/game_play_controller.h"

#include "board/flow/jingle.h"
#include "board/flow/result_roles.h"
#include "board/game_play.h"
#include "board/objectives/tournament_counters.h"
#include "board/online_play.h"
#include "board/outcome.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/lives.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/screen_stack.h"
#include "core/sound_switches.h"
#include "core/window_stack.h"
#include "save/game_data_manager.h"
#include "save/running_tournament.h"
#include "services/adverts/ad_controller.h"
#include "services/analytics.h"

namespace puffmere {
namespace {

bool inTournament() { return currentLevelTrack() == LevelTrack::Event; }

Ref<Object> openLevelScreen() { return GamePlay::instance ? &gamePlay().object() : nullptr; }

// False when that screen is open already.
template <class Result>
bool showResult(std::string_view kind, const Result& result) {
    const std::string name = inTournament() ? tournamentScreen(kind) : std::string(kind);
    const Ref<Object> screen =
        inTournament() ? windows().SpawnPrefabFromResources("Prefabs/Screens/" + name) : screens().SpawnUIScreen(name);
    if (!screen) return false;
    screen->get<ResultScreen<Result>>().SetDataToXml(result);
    screens().PushScreen(name);
    return true;
}

// A lost run of five starts over.
void loseRunOfFive() {
    if (controller().map) controller().map->setResetEventProgress(session().CurrentEventLevelNo);
    if (onlinePlay().runKind() == TournamentTypes::Level_5)
        gameData().eventLevels.DeleteLevelProgress_Tournament(TournamentTypes::Level_5, true);
}

// The node belongs to the level after the one just played, and must be made before
// CurrentEventLevelNo is overwritten below. The unlocking goes by the progress reached: with 10
// levels and progress 4, progress becomes 5 and the session moves to level 5, while at 10 nothing
// more opens.
void openNextEventLevel() {
    OnlinePlay& tournament = onlinePlay();
    const int totalLevels = tournamentTrack().levelCount();
    if (session().CurrentEventLevelNo < totalLevels)
        gameData().eventLevels.CreateNode(session().CurrentEventLevelNo + 1, 1, false);
    const int reached = tournament.levelProgress();
    if (reached >= totalLevels) return;

    tournament.setLevelProgress(reached + 1);
    session().levelName = session().CurrentEventLevelNo = reached + 1;
    profile().SetEventLastUnlokedLevel(reached + 1);
    if (const Ref<MapScreen> map = controller().map) {
        map->setCallBoostScreen(true);
        map->setUnlockLevel(true);
    }
}

}  // namespace

void GamePlayController::OnLevelCompleted(const LevelCompleteData& result) {
    if (onlinePlay().countsForTrophy()) onlinePlay().SetTrophyLevelSatus(result.levelNo);
    const int lastLevel = tournamentTrack().levelCount();
    // These wins skip the result screen: every win in a run of five, and otherwise only that of
    // the last level, such as level 10 of 10.
    if (inTournament() && (inRunOfFive() || result.levelNo == lastLevel)) {
        // Despite its name: the reports have always called it so.
        analytics().LogScreenName(ScreenName::level_5_levelfailed);
        TransitToEpisode(result);
    } else if (showResult(screenNames::won, result)) {
        start(LoadLevelCompleteFromGamePlay(openLevelScreen()));
    }
}

void GamePlayController::OnLevelFailed(const LevelFailedData& result) {
    if (onlinePlay().countsForTrophy()) onlinePlay().ResetTrophyLevelSatus(result.levelNo);
    // Comes before the result is shown, so the run is lost even if that screen is open already and
    // the method returns early.
    if (inRunOfFive()) loseRunOfFive();
    if (!showResult(screenNames::lost, result)) return;
    if (inTournament()) controller().isGamePlay = false;
    start(LoadLevelFailFromGamePlay(openLevelScreen()));
}

void GamePlayController::OnLevelRescue(std::optional<LevelRescueData> offer) {
    const std::string name = inTournament() ? tournamentScreen("Rescue") : "Rescue";
    const std::string videoName = name + "_ad";
    if (Object::findActive(name) || Object::findActive(videoName)) return;
    // Without an offer, the popup shows the last one again. An offer that comes while a popup is
    // open has been turned away above and does not replace the stored one.
    if (offer) lastRescueData = std::move(*offer);

    // Once doShowRescueVideo is set, the plain popup is used even if an advert is available.
    const bool video = ads().IsAdAvailable(AdPlacement::Rescue) && !outcome().doShowRescueVideo;
    const Ref<Object> window = windows().SpawnPrefabFromResources("Prefabs/Popups/" + (video ? videoName : name));
    if (!window) return;
    controller().objList = lastRescueData.objectives;
    RescueOffer& rescue = window->get<RescueOffer>();
    rescue.setRescueData(lastRescueData);
    rescue.CheckForCoinValue = true;
    windows().PushWindow(window);
}

void GamePlayController::TransitToEpisode(LevelCompleteData result) {
    // No result screen counts the points of the last level of a run of ten: they are counted here.
    tournamentCounters().addToTournaments();
    lives().EnergyPlus(Lives::EnergyDecuctionSlot);
    onlinePlay().SetLevelStatus(result.levelNo, true);
    // The result is taken by value so that its number can be replaced here. The calls above have
    // already used the number as it came.
    if (result.levelNo > tournamentTrack().levelCount()) result.levelNo = session().CurrentEventLevelNo;

    // With no node, neither the result nor the next level is saved, but the player still leaves
    // for the episode screen.
    if (LevelData* progress = gameData().eventLevels.CreateNode(result.levelNo, 1, false)) {
        progress->keepBest(result.score, result.ratings);
        progress->Status = 1;
        // Before Commit, so that the newly opened level is written together with this result.
        openNextEventLevel();
        gameData().eventLevels.Commit();
    }
    prefs::localRetry.set(0);
    preferences().saveSoon();
    session().isRescueUsed = 0;
    screens().LoadEpisodeScreenFromGameplay();
}

void GamePlayController::ReloadGame() { start(ReloadGamePlay()); }

// The level keeps its place on the stack of screens.
Routine GamePlayController::ReloadGamePlay() {
    screens().DespawnUIScreen(openLevelScreen());
    // The old copy gets a frame to go before the new one is made.
    co_await nextFrame();
    screens().SpawnUIScreen(screenNames::level);
}

Routine GamePlayController::LoadLevelCompleteFromGamePlay(Ref<Object> GamePlayRoot) {
    // The result screen is already up during this wait, so the level goes from behind it.
    co_await seconds(0.3f);
    screens().DespawnUIScreen(GamePlayRoot);
    playJingle(SoundSwitches::levelCompleteSound);
}

Routine GamePlayController::LoadLevelFailFromGamePlay(Ref<Object> GamePlayRoot) {
    co_await seconds(0.1f);
    screens().DespawnUIScreen(GamePlayRoot);
}

}  // namespace puffmere
