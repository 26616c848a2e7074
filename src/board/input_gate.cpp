/*
 * Opens and closes the board to swipes, and moves the orientation lock along with that flag.
 */
#include "board/input_gate.h"

#include "board/matching/hint.h"
#include "board/outcome.h"
#include "core/touch_gate.h"
#include "layout/orientation_detector.h"

namespace puffmere {

void InputGate::EnableGameInput() {
    if (outcome().levelResultCalled) return;
    orientation().UnlockOrientation(false);
    canBeSwiped_ = true;
}

void InputGate::DisableGameInput() {
    hint().StopHint();
    orientation().LockOrientation(false);
    canBeSwiped_ = false;
}

// Touch comes back even when EnableGameInput returns early because the result has been called.
void InputGate::leaveSkippedFinale() {
    outcome().levelFinaleComplete = true;
    EnableGameInput();
    touchGate().EnableTouch();
}

}  // namespace puffmere
