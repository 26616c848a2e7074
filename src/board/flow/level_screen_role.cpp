/*
 * Answers the shell's questions about the running level and passes its requests on to the board's
 * records, so that the shell needs to know only the LevelScreen interface. Creating the component
 * registers it with the game controller. Nothing is stored here, so an answer is as current as the
 * board state it is read from.
 */
#include "board/flow/level_screen_role.h"

#include "board/flow/hud.h"
#include "board/flow/level_services.h"
#include "board/help_state.h"
#include "board/matching/hint.h"
#include "board/online_play.h"
#include "board/outcome.h"
#include "board/powers/disco.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/power_bar.h"
#include "core/game_controller.h"

namespace puffmere {

void LevelScreenRole::onCreate() { controller().level = this; }

bool LevelScreenRole::isEnding() const { return outcome().askedOnce; }

bool LevelScreenRole::isPartyOn() const { return disco().onFireOn; }

void LevelScreenRole::CallPauseGame(Ref<Object> pauseButton, bool fromBackground) {
    levelServices().CallPauseGame(pauseButton, fromBackground);
}

void LevelScreenRole::skipLevelCompleteProcess() { outcome().skipedLevelCompleteProcess = true; }

void LevelScreenRole::ResetTrophyLevelSatus(int level) { onlinePlay().ResetTrophyLevelSatus(level); }

void LevelScreenRole::GamePlayBannerPlacementUpdate(bool displayingBanner) {
    hud().GamePlayBannerPlacementUpdate(displayingBanner);
}

// The qualifier picks the free function; without it the member would call itself without end.
bool LevelScreenRole::isBossLevel() const { return puffmere::isBossLevel(); }

bool LevelScreenRole::isTeachingComboPower() const { return help().teachingComboPower; }

void LevelScreenRole::UpdatePowerCount() { powerBar().UpdatePowerCount(); }

void LevelScreenRole::UpdateDragonBar() { dragonBar().UpdateDragonBar(); }

void LevelScreenRole::StartHint() { hint().StartHint(); }

}  // namespace puffmere
