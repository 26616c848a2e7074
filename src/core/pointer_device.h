// Whether the player points with a mouse, in which case the board also takes a move as two clicks in turn.
#pragma once

#include "engine/core/run_state.h"

namespace puffmere {

struct KeyboardNavigationController {
    // Every desktop does.
    static inline bool isKeyBoardNavigation = true;
};

inline const engine::StartsOver keyboardNavigationControllerStartsOver{
    [] { KeyboardNavigationController::isKeyBoardNavigation = true; }};

}  // namespace puffmere
