/*
 * Guards the way into the pause popup, decorates the positive cells and keeps them blinking, and
 * does small jobs for tutorials and videos. The HUD's pause button and the shell both arrive at
 * CallPauseGame, which asks mayPause first. The cells are gathered afresh from the cell groups for
 * each blink, so no list of them is kept.
 */
#include "board/flow/level_services.h"

#include "board/events.h"
#include "board/flow/hud.h"
#include "board/game_play.h"
#include "board/help_state.h"
#include "board/input/board_input.h"
#include "board/input_gate.h"
#include "board/model/block_manager.h"
#include "board/model/cell_groups.h"
#include "board/powers/disco.h"
#include "board/powers/free_powers.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/press.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "engine/audio/audio.h"
#include "engine/render/sprite.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "layout/orientation_detector.h"
#include "level/level_document.h"
#include "services/analytics.h"
#include "services/remote_config.h"

namespace puffmere {
namespace {

const IntPref HelpPowerComboNormal{"HelpPowerComboNormal"};
const IntPref HelpPowerComboBoss{"HelpPowerComboBoss"};

constexpr float pauseTouchLock = 1;
constexpr float blinkInterval = 10;

// Coming back from the background pauses the level even in the middle of a move.
bool mayPause(bool fromBackground) {
    const GameController& game = controller();
    // These three refuse even a call from the background.
    if (!touchGate().isTouchAvailable() || game.isGamePaused || disco().onFireOn) return false;
    return fromBackground || (inputGate().canBeSwiped() && !game.isPowerInUse && !game.isHelpOnScreen);
}

CellList positiveCells() {
    CellList cells;
    for (const CellList& area : cellGroups().positiveAreas) cells.addAll(area);
    return cells;
}

}  // namespace

// The test for a built board comes first, so that the short circuit keeps level() from being read
// too early.
bool isBossLevel() { return gamePlay().isBoardBuilt() && level().boss.mode != BossMode::None; }

void LevelServices::onCreate() {
    listen(hud().pauseButton().get<Button>().clicked, [this] {
        if (boardInput().takesButtons()) CallPauseGame(hud().pauseButton(), false);
    });
}

void LevelServices::CallPauseGame(Ref<Object> button, bool fromBackground) {
    if (!mayPause(fromBackground)) return;
    if (button) AddButtonTouchEffect(button);
    // The lock comes before the popup opens, so that a second press while it lasts fails in
    // mayPause and does not open another one.
    touchGate().DisableTouchForDelay(pauseTouchLock);
    windows().open("Prefabs/Popups/p_Pause");
}

Routine LevelServices::enableSoundAfterBoost() {
    // Music starts only if none is playing by then, so a track begun during the wait is not
    // started over.
    co_await until([] { return !controller().isPowerInUse; });
    if (!audio::isMusicPlaying()) sounds().playBackgroundMusic();
}

void LevelServices::CheckOrientation() { orientation().CheckDefaultOrientation(); }

void LevelServices::decoratePositiveAreas() {
    const CellList cells = positiveCells();
    for (const BlockManager* cell : cells) {
        if (const Ref<Object> ground = cell->_Block->find("BgBox"))
            ground->get<Sprite>().setSprite("Positive-area-pattern");
        instantiate("Effects/positive_glitters", cell->_Block);
        instantiate("Effects/positive_glow", cell->_Block);
    }
    // The loop has no end of its own, so a board without positive cells does not start it. A
    // second call would add a second loop.
    if (!cells.empty()) start(startPositiveAreaAnim());
}

Routine LevelServices::startPositiveAreaAnim() {
    for (;;) {
        co_await seconds(blinkInterval);
        // The whole wave is awaited: with 20 cells at 0.1 s each, waves begin about 12 s apart,
        // not 10.
        co_await blinkPositiveArea(false);
    }
}

Routine LevelServices::blinkPositiveArea(bool togather) {
    for (const BlockManager* cell : positiveCells()) {
        if (const Ref<Object> glow = cell->_Block->find("positive_glow")) {
            glow->hide();
            glow->show();
        }
        if (!togather) co_await seconds(0.1f);
    }
}

void LevelServices::onHelpSkipBtnPressed() { analytics().HelpSkip(session().LevelNo); }

void LevelServices::PopUPQueueProcess() {
    const auto& config = remoteConfig();
    // An event level counts as having reached the cap, whatever its number.
    const bool reached = session().LevelNo >= config.power_combo_cap_level || currentLevelTrack() == LevelTrack::Event;
    if (!config.power_combo_Available || !reached) return;
    if (isBossLevel() && !config.power_combo_bosshelp_enable) return;
    const IntPref& taught = isBossLevel() ? HelpPowerComboBoss : HelpPowerComboNormal;
    if (taught.get() != 0) return;

    // Marked before the lesson is raised, so one broken off midway is not offered again.
    taught.set(1);
    // The flags are on before the event goes out, so that its listeners already find them set.
    help().helpLevel = help().helpIsOn = help().teachingComboPower = true;
    boardEvents().comboTutorialDue.raise();
}

void LevelServices::SetWatchVideoButtonInGamePlay(Ref<Object> button) {
    prefs::GamePlayVideoHelp.set(1);
    freePowers().UpdatePowerCountWatchVideo(button);
}

void LevelServices::setOtherVideoWatch() { freePowers().othervideowatched = true; }

}  // namespace puffmere
