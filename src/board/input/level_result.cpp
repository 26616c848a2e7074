/*
 * Ends a level once its outcome is settled. CallLevelResult stops input, timer and play, and then
 * takes one of two paths: a win is reported within the call, while a loss runs on as a routine
 * that lets the character react first. Both count the result for move reduction before they hand
 * it to the game play controller.
 */
#include "board/input/level_result.h"

#include "board/flow/finale.h"
#include "board/flow/game_play_controller.h"
#include "board/flow/level_character.h"
#include "board/flow/level_services.h"
#include "board/hazards/boss.h"
#include "board/input/board_input.h"
#include "board/input_gate.h"
#include "board/objectives/moves.h"
#include "board/objectives/objective_panel.h"
#include "board/objectives/score.h"
#include "board/objectives/tournament_counters.h"
#include "board/online_play.h"
#include "board/outcome.h"
#include "board/powers/combo_power.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/free_powers.h"
#include "board/setup/move_reduction.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "save/running_tournament.h"
#include "services/analytics.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

// The boss gloats, or the guide is sorry.
constexpr float reactionTime = 2;

int levelNumber() { return currentLevel(currentLevelTrack()); }

LevelHelp helpTaken() {
    return {.comboPower = comboPower().combopowerused, .otherVideo = freePowers().othervideowatched};
}

// Does nothing while no disco is on, so reportLoss can call it again after its wait.
void endDisco() {
    if (disco().onFireOn) disco().stopOnFireInBetween();
}

void logEventLevelEnd() {
    const OnlinePlay& run = onlinePlay();
    analytics().Level_Event_Level_End({levelsInRun(), run.partId(), run.slotId()}, session().CurrentEventLevelNo);
}

}  // namespace

void LevelResult::CallLevelResult() {
    LevelOutcome& state = outcome();
    if (state.levelResultCalled || !(state.levelFinaleComplete || state.gameOver)) return;
    // Set before the rest, so that a further call during the loss's wait returns at once and
    // reports nothing twice.
    state.levelResultCalled = true;
    inputGate().DisableGameInput();
    boardInput().ClearTappedObjects();
    // Stopped before reportWin reads the time counter, so the reported time no longer grows.
    moves().stopTimer();
    controller().isGamePaused = true;

    ++sessionManager().AttemptsOnSession;
    dragonBar().saveDragonBar();
    endDisco();
    // A completed finale is a win even if the game-over flag is set too.
    if (state.levelFinaleComplete) {
        reportWin();
    } else {
        start(reportLoss());
    }
}

void LevelResult::reportWin() const {
    countWinForMoveReduction(helpTaken());
    if (currentLevelTrack() == LevelTrack::Event) logEventLevelEnd();
    tournamentCounters().handInResult();
    gamePlayController().OnLevelCompleted({.levelNo = levelNumber(),
                                           .score = finale().finalScore(),
                                           .time = moves().timeCounter,
                                           .ratings = finale().finalStars()});
}

// The move that lost may still be running, and may start the disco while the player waits.
Routine LevelResult::reportLoss() {
    if (isBossLevel()) {
        // A boss level without a joker skips the gloating but still waits as long.
        if (boss().joker) boss().joker->gloat();
    } else {
        levelCharacter().playAudio(Reaction::LevelFailed);
    }
    co_await seconds(reactionTime);
    countLossForMoveReduction(helpTaken());
    endDisco();

    // Taken after the wait, so the score and objectives can include what the running move gained
    // in those two seconds.
    const LevelFailedData lost = failure();
    // Only a player who ran out is offered a rescue; any other loss fails the level straight away.
    // The rescue data carries everything in `lost` but the reason.
    if (outcome().levelFailedCase != LevelFailedCase::RanOut) co_return gamePlayController().OnLevelFailed(lost);
    gamePlayController().OnLevelRescue(LevelRescueData{.levelNo = lost.levelNo,
                                                       .score = lost.score,
                                                       .objectives = lost.objectives,
                                                       .remainingObjString = lost.remainingObjString});
}

// Changes nothing, so it can be called at any time. The reason tells only which limit the level
// has, time or moves; what ended it is in the outcome's levelFailedCase.
LevelFailedData LevelResult::failure() const {
    return {.levelNo = levelNumber(),
            .score = score().levelScore,
            .reason = moves().isTimed() ? FailReason::Time : FailReason::Move,
            .objectives = objectivePanel().statuses(),
            .remainingObjString = objectivePanel().remainingObjString()};
}

}  // namespace puffmere
