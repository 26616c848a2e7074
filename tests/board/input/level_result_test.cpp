/*
 * Checks how a level's end is reported: once, after the outcome is set, and with the reason and
 * the remaining goals when it was lost. It also covers the text that keeps the first results of
 * five levels.
 */
#include "board/input/level_result.h"

#include "board/flow/flow_boards.h"
#include "board/input_gate.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/objectives.h"
#include "board/objectives/tournament_counters.h"
#include "core/game_controller.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

TEST(LevelResult, ComesOnceAndNotBeforeTheLevelHasEnded) {
    openBoard(quietBoard);
    const int attempts = sessionManager().AttemptsOnSession;
    levelResult().CallLevelResult();
    EXPECT_TRUE(inputGate().canBeSwiped());

    outcome().gameOver = true;
    levelResult().CallLevelResult();
    levelResult().CallLevelResult();
    // The result keeps the input shut even when something else asks to enable it.
    inputGate().EnableGameInput();
    EXPECT_FALSE(inputGate().canBeSwiped());
    EXPECT_TRUE(controller().isGamePaused);
    EXPECT_EQ(sessionManager().AttemptsOnSession, attempts + 1);
}

TEST(LevelResult, AFailureListsTheRowsOrTheBosssHealth) {
    openBoard(quietBoard, ordersText("11,0", "2,7") + tag("Mode", "Time") + tag("TotalTime", "60"));
    // Three bees are more than the order needs, so its row stops at 0 and counts as done. The
    // other row still lacks 7, and the two join to "0_7".
    objectives().count(OrderId::Bee, 3);
    objectives().refreshOrders();
    const LevelFailedData lost = levelResult().failure();
    EXPECT_EQ(lost.levelNo, testLevelNo);
    EXPECT_EQ(lost.reason, FailReason::Time);
    EXPECT_EQ(lost.remainingObjString, "0_7");
    EXPECT_THAT(lost.objectives,
                testing::ElementsAre(testing::FieldsAre("BeeObj", 0, true), testing::FieldsAre("Candy_1", 7, false)));

    buildBoard(quietBoard, bossText);
    bossHealth().bossHealthCounter = 35;
    // On a boss level the remaining health stands in place of the rows.
    EXPECT_EQ(levelResult().failure().remainingObjString, "35");
    EXPECT_TRUE(levelResult().failure().objectives.empty());
}

// Places count from 1 and a 0 means that no result is kept yet: place 2 holds on to its 35, while
// place 3 takes the 13. Unreadable or absent entries become 0, so "x-4" grows to five places, and
// a place beyond the fifth changes nothing.
TEST(LevelResult, ARunOfFiveKeepsEachLevelsFirstResultWhateverWasStored) {
    EXPECT_EQ(withFirstResult("0-35-0-0-0", 2, 50), "0-35-0-0-0");
    EXPECT_EQ(withFirstResult("0-35-0-0-0", 3, 13), "0-35-13-0-0");
    EXPECT_EQ(withFirstResult("x-4", 5, 9), "0-4-0-0-9");
    EXPECT_EQ(withFirstResult("", 1, 9), "9-0-0-0-0");
    EXPECT_EQ(withFirstResult("1-2-3-4-0", 6, 9), "1-2-3-4-0");
}

}  // namespace
}  // namespace puffmere
