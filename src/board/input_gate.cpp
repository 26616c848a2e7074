#include "board/input_gate.h"

#include "board/matching/hint.h"
#include "board/outcome.h"

namespace puffmere {

void InputGate::EnableGameInput() {
    if (outcome().levelResultCalled) return;
    canBeSwiped_ = true;
}

void InputGate::DisableGameInput() {
    hint().StopHint();
    canBeSwiped_ = false;
}

void InputGate::leaveSkippedFinale() {
    outcome().levelFinaleComplete = true;
    EnableGameInput();
}

}  // namespace puffmere
