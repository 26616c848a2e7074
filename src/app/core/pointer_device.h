// Whether the player points with a mouse, in which case the board also takes a move as two clicks in turn.
#pragma once

namespace puffmere {

struct KeyboardNavigationController {
    // Every desktop does.
    static inline bool isKeyBoardNavigation = true;
};

}  // namespace puffmere
