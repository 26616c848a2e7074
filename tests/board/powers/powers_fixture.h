// What the tests of the powers share.
#pragma once

#include "board/input/touches.h"
#include "board/objectives/moves.h"
#include "board/objectives/score.h"
#include "board/powers/power_bar.h"
#include "board/powers/powers.h"
#include "board/powers/toolbar_powers.h"
#include "core/game_controller.h"
#include "save/game_data_manager.h"
#include "support/board_fixture.h"
#include "support/drive.h"
#include "support/game.h"

namespace puffmere {

// No line of three, and one move.
inline constexpr std::string_view calmBoard = R"(1 2 3 4 5 6 7
                                                 3 4 5 6 7 1 2
                                                 5 6 7 1 2 3 4
                                                 7 1 2 3 4 5 6
                                                 2 3 4 5 6 7 1
                                                 4 5 6 7 1 2 3
                                                 1 1 2 1 3 4 5)";

// The boss's health is left out, so a test adds its own bossHealth tag, such as 130.
inline const std::string bossSettings = tag("Objectives", "False,False,False,False,False,False,True") +
                                        tag("bossAttackInterval", "0") + tag("ColorForBossHit", "1");

inline int stock(GameRewardType power) { return gameData().game.getPowerCount(power); }

inline void setStock(GameRewardType power, int count) {
    gameData().game.setPowerCount(power, count, true);
    powerBar().UpdatePowerCount();
}

// Goes through the button itself, so the press is subject to the same conditions as a player's.
inline void pressPower(GameRewardType power) { tapButton(toolbarPower(power).button); }

// The settling afterwards lets the caller read a board at rest. A failed ASSERT leaves only this
// function, and the calling test goes on.
inline void waitForPowerToEnd() {
    ASSERT_TRUE(runUntil([] { return !controller().isPowerInUse; }, 90));
    settle();
}

// Exactly one is stocked, so a use that is paid for leaves 0. Targets are clicked in the order
// given: one for a bomb, two for a swap, none for the dart.
inline void usePower(GameRewardType power, std::initializer_list<CellPos> targets) {
    setStock(power, 1);
    pressPower(power);
    for (const CellPos target : targets) click(target.row, target.column);
    waitForPowerToEnd();
}

// Counts cells, so a cell adds one whichever of the kinds it holds.
inline int countOnBoard(KindSet kinds) {
    return static_cast<int>(grid().cellsWhere([kinds](const BlockManager* cell) { return cell->holds(kinds); }).size());
}

}  // namespace puffmere
