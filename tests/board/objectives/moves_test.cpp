/*
 * Checks how moves and seconds are gained, spent and held back, by running a board for set
 * stretches and reading the counters in between. The timed tests start the clock themselves, then
 * follow it to a loss, through a pause or into the end of a move. Waits mostly end between two
 * ticks, so that a small shift in timing does not change the number read.
 */
#include "board/objectives/moves.h"

#include "board/flow/flow_boards.h"
#include "board/input/level_result.h"
#include "board/input/touches.h"
#include "board/input_gate.h"
#include "board/objectives/objectives.h"
#include "core/game_controller.h"
#include "support/game.h"

namespace puffmere {
namespace {

void openTimedBoard(int secondsLeft) {
    openBoard(quietBoard, tag("Mode", "Time") + tag("TotalTime", "60"));
    // Replaces the 60 seconds from the level text, so a test can reach zero quickly.
    moves().timeCounter = secondsLeft;
    moves().startTimer();
}

TEST(Moves, ExtraMovesCountWhenTheyReachTheCounter) {
    openBoard(quietBoard);
    moves().start(moves().MoveIncrease(5, true));
    // The gain is still on its way at 2.4 s: the counter keeps its 25 and swipes stay blocked. By
    // 2.8 s both have changed.
    runFor(2.4f);
    EXPECT_EQ(moves().moveCounter, 25);
    EXPECT_FALSE(inputGate().canBeSwiped());
    runFor(0.4f);
    EXPECT_EQ(textOf("txt-moves"), "30");
    EXPECT_TRUE(inputGate().canBeSwiped());
    EXPECT_FALSE(controller().isPowerInUse);
}

TEST(Moves, TheCounterIsRightAfterAMoveThatPopsAMovesBalloon) {
    openBoard("1 2 1 1 3 / 3 4 5 2 4 / 5 1 3- 18 5 / 2 3 5 1 2");
    click(2, 2);
    settle();
    // From the usual 25 moves, one is spent and five are gained: 25 - 1 + 5 = 29.
    EXPECT_EQ(moves().moveCounter, 29);
    EXPECT_EQ(textOf("txt-moves"), "29");
}

TEST(Moves, TheClockLosesTheLevelAndARescueGivesSecondsThatRunOutAgain) {
    openTimedBoard(3);
    runFor(2.5f);
    EXPECT_EQ(textOf("txt-moves"), "1");
    EXPECT_FALSE(outcome().decided());
    runFor(0.6f);
    EXPECT_TRUE(outcome().gameOver);

    // Ends the routines of the lost level, so that they do not run on into the rescued one.
    levelResult().stopAllRoutines();
    outcome().continueLevel();
    moves().start(moves().MoveIncrease(5, false));
    moves().startTimer();
    runFor(2.5f);
    // The clock was started before the gain had arrived, yet all five seconds are still there and
    // the level is not lost again.
    EXPECT_EQ(moves().timeCounter, 5);
    EXPECT_FALSE(outcome().decided());
    EXPECT_TRUE(runUntil([] { return outcome().gameOver; }, 5.5f));
}

TEST(Moves, ThePauseStopsTheClockUntilThePlayerGoesOn) {
    openTimedBoard(10);
    inputGate().EnableGameInput();
    runFor(3.5f);
    ASSERT_EQ(moves().timeCounter, 7);
    tapButton("btn-Pause");
    ASSERT_TRUE(isShown("p_Pause"));
    // The level runs on while the popup comes in.
    runFor(1);
    // Read only now, since the clock may tick once more during the popup's entrance.
    const int frozenAt = moves().timeCounter;
    runFor(4);
    EXPECT_EQ(moves().timeCounter, frozenAt);
    EXPECT_EQ(textOf("txt-moves"), std::to_string(frozenAt));

    pressBack();
    ASSERT_TRUE(runUntil([] { return !isShown("p_Pause"); }, 2));
    EXPECT_TRUE(runUntil([&] { return moves().timeCounter == frozenAt - 1; }, 2.5f));
    EXPECT_FALSE(outcome().decided());
}

TEST(Moves, TimeRunningOutOnABusyBoardWithEveryGoalMetStillWins) {
    openTimedBoard(1);
    // Puts the board in the middle of a move, so the clock's end at 1 s must leave the verdict to
    // afterMove.
    moveState().setVarBeforeMove();
    objectives().close(Objective::Score);
    runFor(1.5f);
    EXPECT_FALSE(outcome().askedOnce);
    finish(endOfMove().afterMove(true, true));
    EXPECT_TRUE(outcome().askedOnce);
    EXPECT_FALSE(outcome().gameOver);
}

TEST(Moves, AConveyorOnTheClockShiftsOnlyABoardAtRest) {
    buildBoard(quietBoard, tag("SwipeMode", "1") +
                               tag("SwipeRow", tag("RowId", "3") + tag("Direction", "1") + tag("Interval", "3")));
    const Ref<Piece> first = pieceAt(3, 0);
    moves().startTimer();
    // The first 3 s interval passes before input is enabled. The row still stands at 5.8 s and
    // shifts at about 6 s, so a missed turn is skipped, not made up.
    runFor(3.5f);
    inputGate().EnableGameInput();
    runFor(2.3f);
    EXPECT_EQ(pieceAt(3, 0), first);
    ASSERT_TRUE(runUntil([&] { return pieceAt(3, 1) == first; }, 1));
    EXPECT_TRUE(runUntil([] { return inputGate().canBeSwiped(); }));
    EXPECT_EQ(moves().moveCounter, 25);
}

}  // namespace
}  // namespace puffmere
