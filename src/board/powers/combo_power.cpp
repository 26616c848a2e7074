/*
 * Runs the combo power from its button to its effect. `offer` sets up the button, and a press
 * leads to `grant`, either directly or through the event that reports a finished video. `grant`
 * marks the power as used and starts `AddComboPowers`, which adds the moves and then makes its
 * hits one at a time.
 */
#include "board/powers/combo_power.h"

#include "board/flow/hud.h"
#include "board/flow/level_services.h"
#include "board/help_state.h"
#include "board/input_gate.h"
#include "board/model/grid.h"
#include "board/objectives/moves.h"
#include "board/outcome.h"
#include "board/powers/dart.h"
#include "board/powers/free_powers.h"
#include "board/powers/power_hits.h"
#include "board/powers/power_lessons.h"
#include "board/powers/powers.h"
#include "board/setup/move_reduction.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/messages.h"
#include "save/game_data_manager.h"
#include "services/adverts/video_button.h"
#include "services/analytics.h"
#include "services/remote_config.h"
#include "services/session_manager.h"

namespace puffmere {

namespace {

// Takes any cell with a `_Candy`, with no further test of what it holds.
CellList GetAllBlocks() {
    return grid().cellsWhere([](const BlockManager* cell) { return bool(cell->_Candy); });
}

bool levelIsOver() { return outcome().decided() || outcome().askedOnce; }

}  // namespace

void ComboPower::onCreate() {
    // The event is shared by the adverts' placements, so only a video watched for this one may
    // grant the power.
    listenWhileLive(AdMobController::OnAdVideoCompleted, [this](AdPlacement placement) {
        if (placement == AdPlacement::ComboPower) grant();
    });
}

void ComboPower::offer(bool firstTime) {
    isComboFirstTime = firstTime;
    const Object& button = hud().comboPower();
    button.child("vid").setActive(!firstTime);
    // The same test picks darts or bomb in `AddComboPowers`, so the picture matches the effect.
    button.child("powers/darts").setActive(isBossLevel());
    button.child("powers/bomb").setActive(!isBossLevel());
}

void ComboPower::ComboPowerClicked() {
    if (combopowerused || controller().isPowerInUse) return;
    // While the tutorial teaches this button, a press counts even if the board is closed to
    // others.
    if (!boardTakesPresses() && !(tutorialSwitches().showHelp && help().teachingComboPower)) return;
    acknowledgePress(hud().comboPower());
    powerLessons().comboPressed.raise();
    // Without a connection even the first offer takes the video path.
    if (isComboFirstTime && isInternetAvailable()) {
        grant();
    } else {
        watchVideo(AdPlacement::ComboPower);
    }
}

void ComboPower::grant() {
    // Set before the effects start, so that further presses are refused while they play.
    combopowerused = true;
    ++sessionManager().ComboCount;
    analytics().Watch_video_location("combo_power");
    analytics().LogEventWithoutParameters(reducedMoves() != 0 ? "combo_power_used_with_move_reduce"
                                                              : "combo_power_used_without_move_reduce");
    hud().showComboPower(false);
    start(AddComboPowers());
}

Routine ComboPower::AddComboPowers() {
    // The input is back for a moment between two hits, and the player may have used it.
    const auto boardIsFree = [] { return inputGate().canBeSwiped() || levelIsOver(); };
    inputGate().DisableGameInput();
    co_await inlined(moves().MoveIncrease(gameData().ComboPowerRewardedMoves, false));

    // At least one hit is made: a configured count of 0 still gives one, and 3 gives three.
    for (int hit = 0; hit < std::max(1, remoteConfig().power_combo_power_count); ++hit) {
        // Lets the previous hit settle. The level's end also ends the wait, as the input might not
        // open again, and the next line then leaves the loop.
        co_await until(boardIsFree);
        if (levelIsOver()) break;
        if (isBossLevel()) {
            // Throws two darts for each hit. Against a boss with 500 health each takes 20, so a
            // hit takes 40.
            co_await inlined(DartHitPower(false));
        } else if (const CellList cells = GetAllBlocks(); !cells.empty()) {
            // The cells are collected anew for each hit, because the last blast has changed the
            // board.
            co_await inlined(wrapInGamePowerBlast(rng().pick(cells)));
        }
    }
}

}  // namespace puffmere
