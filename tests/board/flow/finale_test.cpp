#include "board/flow/finale.h"

#include "app/core/constants.h"
#include "app/core/touch_gate.h"
#include "app/core/window_stack.h"
#include "board/flow/flow_boards.h"
#include "board/flow/level_services.h"
#include "board/game_play.h"
#include "board/model/piece.h"
#include "board/objectives/score.h"
#include "support/game.h"

namespace puffmere {
namespace {

void win(std::string_view settings) {
    openBoard(quietBoard, settings);
    outcome().gameComplete = true;
    ASSERT_TRUE(finale().beginIfWon());
}

bool runUntilShown(std::string_view name) {
    return runUntil([&] { return isShown(name); }, 120);
}

bool runToResult() {
    return runUntil([] { return outcome().levelFinaleComplete; }, 120);
}

int specialsOnBoard() {
    return static_cast<int>(std::ranges::count_if(
        grid().cells(), [](const BlockManager* cell) { return cell->_Candy && !cell->holds(PieceKind::Plain); }));
}

TEST(Finale, APauseThatOpensJustBeforeTheWinCanStillBeClosed) {
    openBoard(quietBoard);
    levelServices().CallPauseGame(nullptr, true);
    outcome().gameComplete = true;
    ASSERT_TRUE(finale().beginIfWon());
    runFor(5);
    ASSERT_EQ(windows().PeekWindowName(), "p_Pause");
    pressBack();
    EXPECT_TRUE(runUntil([] { return outcome().levelResultCalled; }, 180));
}

TEST(Finale, PaysForTheMovesLeftAndTurnsThemIntoSpecials) {
    win(tag("NoOfMoves", "3"));
    ASSERT_TRUE(runUntilShown("MerryChristmas"));
    EXPECT_EQ(score().levelScore, 30000);
    ASSERT_TRUE(runUntil([] { return specialsOnBoard() == 3; }));
    EXPECT_EQ(textOf("txt-moves"), "0");

    ASSERT_TRUE(runUntilShown("VictoryAnim"));
    runFrames(1);
    EXPECT_FALSE(isShown("TapToSkip"));
    ASSERT_TRUE(runToResult());
    EXPECT_EQ(finale().finalScore(), score().levelScore);
}

TEST(Finale, MovesBeyondThePlainBalloonsEarnOnlyTheBonus) {
    win(tag("NoOfMoves", "30"));
    ASSERT_TRUE(runUntilShown("TapToSkip"));
    EXPECT_EQ(score().levelScore, 5000 * 465);
    EXPECT_EQ(finale().moveCounterStarTournament, 20);
    EXPECT_EQ(textOf("txt-moves"), "20");
}

TEST(Finale, ASkipReportsTheEstimateAndItsStars) {
    win(tag("NoOfMoves", "3") + tag("Star", "100,30500,90000"));
    ASSERT_TRUE(runUntilShown("TapToSkip"));
    drive("tap TapTarget");
    ASSERT_TRUE(runToResult());
    EXPECT_EQ(specialsOnBoard(), 0);
    EXPECT_EQ(score().levelScore, 30000);
    EXPECT_GE(finale().finalScore(), 30000 + 3 * 225);
    EXPECT_LE(finale().finalScore(), 30000 + 3 * 450);
    EXPECT_EQ(finale().finalStars(), 2);
    waitForTouch();
}

TEST(Finale, TheFirstLevelOnlyCountsItsMovesDown) {
    win(tag("NoOfMoves", "4"));
    Constants::LevelNo = 1;
    ASSERT_TRUE(runUntilShown("VictoryAnim"));
    EXPECT_EQ(score().levelScore, 50000);
    EXPECT_EQ(textOf("txt-moves"), "0");
}

TEST(Finale, ATimedLevelHasNoBonusAndNothingToSkip) {
    win(tag("Mode", "Time") + tag("TotalTime", "60"));
    ASSERT_TRUE(runUntilShown("MerryChristmas"));
    ASSERT_TRUE(runUntil([] { return isShown("VictoryAnim") || isShown("TapToSkip"); }));
    EXPECT_FALSE(isShown("TapToSkip"));
    EXPECT_EQ(score().levelScore, 0);
}

}  // namespace
}  // namespace puffmere
