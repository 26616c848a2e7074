// What this folder does not do yet.
#include "app/core/game_controller.h"
#include "app/core/touch_gate.h"
#include "board/flow/end_of_move.h"
#include "board/flow/finale.h"
#include "board/flow/intro.h"
#include "board/flow/level_services.h"
#include "board/flow/praise.h"
#include "board/input_gate.h"
#include "board/matching/hint.h"
#include "board/model/cascade.h"
#include "board/move_state.h"
#include "board/objectives/moves.h"
#include "locale/orientation_detector.h"

namespace puffmere {

// PENDING(flow)
Routine Intro::SetGamePlay() {
    // The level is unpaused and touch enabled before the columns are checked, and the routine ends
    // only when that check has.
    controller().isGamePaused = false;
    touchGate().EnableTouch();
    orientation().UnlockOrientation(true);
    co_await cascade().CheckAllAffectedColumns(true, false);
}

// PENDING(flow)
Routine EndOfMove::afterMove(bool countMove, bool) {
    // The action is closed before the move is counted, and the move itself is ended last, after
    // input is enabled and the hint started. With countMove false the counter keeps its value.
    moveState().closeAction();
    if (countMove) moves().reduceMoveCounter();
    inputGate().EnableGameInput();
    hint().StartHint();
    moveState().endMove();
    co_return;
}

// PENDING(flow)
Routine Finale::LevelFinale() { co_return; }

// PENDING(flow)
void LevelServices::CallPauseGame(Ref<Object>, bool) {}

// PENDING(flow)
Routine LevelServices::blinkPositiveArea(bool) { co_return; }

}  // namespace puffmere
