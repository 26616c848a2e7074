// A quiet board for the tests of a level's course: no line of three, and a move at the top left.
#pragma once

#include "board/flow/end_of_move.h"
#include "board/move_state.h"
#include "support/board_fixture.h"

namespace puffmere {

inline constexpr std::string_view quietBoard = "1 2 1 1 3 / 3 4 5 2 4 / 5 1 3 4 5 / 2 3 5 1 2";

inline const std::string bossText = tag("Objectives", "False,False,False,False,False,False,True") +
                                    tag("bossHealth", "100") + tag("bossAttackInterval", "0") +
                                    tag("ColorForBossHit", "1,2");

// An action that leaves the board as it is, played to its end.
inline void endAction(bool countMove) {
    moveState().setVarBeforeMove();
    finish(endOfMove().afterMove(countMove, true));
}

}  // namespace puffmere
