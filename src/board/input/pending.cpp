// What this folder does not do yet.
#include "board/input/board_input.h"
#include "board/input/level_result.h"
#include "board/input_gate.h"
#include "board/outcome.h"

namespace puffmere {

// PENDING(input)
void BoardInput::CalculateMinimumSwipe() {}

// PENDING(input)
void BoardInput::ClearTappedObjects() {}

// PENDING(input)
void LevelResult::CallLevelResult() {
    inputGate().DisableGameInput();
    outcome().levelResultCalled = true;
}

}  // namespace puffmere
