#include "board/flow/intro.h"

#include "board/events.h"
#include "board/flow/hud.h"
#include "board/flow/level_character.h"
#include "board/flow/level_services.h"
#include "board/flow/objective_popup.h"
#include "board/hazards/boss.h"
#include "board/help_state.h"
#include "board/input_gate.h"
#include "board/matching/matched_cells.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/objectives/moves.h"
#include "board/objectives/tournament_counters.h"
#include "board/powers/boosters.h"
#include "board/powers/combo_power.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/power_bar.h"
#include "board/sounds.h"
#include "board/work_lists.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/sound_switches.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "layout/orientation_detector.h"
#include "level/level_document.h"
#include "save/game_data_manager.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

const IntPref IsComboPowerFirstTime{"IsComboPowerFirstTime"};

// Its tutorial fills the dragon bar, and the next level must not inherit that.
constexpr std::string_view discoTutorialLevel = "9";

int starsHeld() {
    const LevelTrack track = currentLevelTrack();
    const int number = track == LevelTrack::Event ? session().CurrentEventLevelNo : session().LevelNo;
    const LevelData* progress = gameData().track(track).GetLevelData(number);
    // Stars made up with the score of a level passed without a result are none that the player won.
    return progress && !progress->Substitute ? progress->LevelStar : 0;
}

void showDragonBar() {
    if (prefs::lastPlayedLevel.get() == discoTutorialLevel) dragonBar().resetDragonBar();
    const bool normal = currentLevelTrack() == LevelTrack::Normal;
    prefs::lastPlayedLevel.set(std::to_string(normal ? session().LevelNo : profile().LastUnlockedLevel));
    preferences().saveSoon();
    dragonBar().UpdateDragonBar();
}

void offerComboPower() {
    const bool available = sessionManager().IsComboPowerAvailable();
    const bool firstTime = available && IsComboPowerFirstTime.get() == 0;
    if (firstTime) IsComboPowerFirstTime.set(1);
    hud().showComboPower(available);
    if (available) comboPower().offer(firstTime);
}

}  // namespace

void Intro::onCreate() {
    listen(Input::touchDown, [this](const Touch&) {
        if (!introDone) skipIntro();
    });
}

Routine Intro::SetGamePlay() {
    // The tune of a win is compressed, and would be decoded in the frame in which the result screen opens.
    audio::prepare(SoundSwitches::levelCompleteSound);
    previousLevelStars = starsHeld();
    levelServices().decoratePositiveAreas();
    controller().isHelpOnScreen = true;
    controller().isPowerInUse = false;
    inputGate().DisableGameInput();

    co_await matchedCells().UpdateMatchBlocks(0, -1);
    work().affectedBlock.addAll(grid().cellsWhere([](const BlockManager* cell) { return bool(cell->_Candy); }));

    co_await objectivePopup().show();
    introDone = true;
    revealDisplay();
    help().helpLevel = help().helpIsOn = false;
    boardEvents().tutorialDue.raise();

    co_await inlined(settleBoard());
    co_await inlined(giveControls());
    startMusic();

    // The video offer, which holds the pause, comes after the boosters.
    if (help().helpLevel && !help().holdsPause) {
        co_await inlined(handOverAfterTutorial());
    } else if (!boosters().anyPending() && !disco().onFireOn) {
        // Otherwise the boosters lift the lock when they are done.
        orientation().UnlockOrientation(true);
    }
}

void Intro::revealDisplay() {
    if (isBossLevel()) boss().enter(hud().bossSpot());
    showDragonBar();
    offerComboPower();
    tournamentCounters().showPanels();
    hud().reveal();
    PlayClip("HABCame");
    if (!isBossLevel()) levelCharacter().playAudio(Reaction::Objective);
}

Routine Intro::settleBoard() {
    co_await until([] { return !boss().joker || boss().joker->isReady(); });
    if (!help().helpLevel) controller().isHelpOnScreen = false;
    co_await cascade().CheckAllAffectedColumns(true, false);
}

// A tutorial gets a moment to build its first step before the player can reach past it.
Routine Intro::giveControls() {
    const auto controlsOn = [] {
        if (!help().holdsPause) controller().isGamePaused = false;
        powerBar().enableControls();
    };
    const bool tutorial = help().helpLevel;
    if (!tutorial) controlsOn();
    moves().startTimer();
    co_await seconds(1.5f);
    if (tutorial) controlsOn();
    if (skip) co_await seconds(0.5f);
}

// A boss brings his own.
void Intro::startMusic() {
    if (controller().isPowerInUse) {
        start(levelServices().enableSoundAfterBoost());
    } else if (!isBossLevel()) {
        sounds().playBackgroundMusic();
    }
}

Routine Intro::handOverAfterTutorial() {
    const auto takesInput = [] { return inputGate().canBeSwiped(); };
    orientation().UnlockOrientation(true);
    co_await until([] { return !help().helpIsOn; });
    orientation().LockOrientation(false);
    co_await until(takesInput);
    co_await until([] { return !disco().onFireOn; });
    co_await until(takesInput);
    co_await boosters().callUsedTrophyPowers();
    co_await boosters().callUsedBoostPowers();
}

}  // namespace puffmere
