/*
 * Checks that goals are counted correctly and that the panel, the counters on pieces and the
 * boss's bar catch up later. Most tests destroy or feed pieces, read the real count at once, then
 * run the game until the flights have landed and read the shown value. Whole moves are played as
 * well, to see that meeting the last goal ends the level and that the move count stays right.
 */
#include "board/objectives/objectives.h"

#include "board/destruction/hits.h"
#include "board/events.h"
#include "board/flow/flow_boards.h"
#include "board/input/touches.h"
#include "board/model/piece_pool.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/feeding.h"
#include "board/objectives/moves.h"
#include "board/objectives/objective_panel.h"
#include "board/objectives/score.h"
#include "board/outcome.h"
#include "engine/render/sprite.h"

namespace puffmere {
namespace {

// Seconds to wait before comparing the panel with the counts; a shorter wait could catch a balloon
// still in flight.
constexpr float longestFlight = 3;

std::string shown() { return objectivePanel().remainingObjString(); }

TEST(Orders, ABalloonCountsAtOnceAndShowsWhenItLandsWhateverBecameOfItsPiece) {
    buildBoard(quietBoard, ordersText("0,1", "10,10"));
    const Ref<Piece> blue = pieceAt(0, 0);
    destroyAt(0, 0);
    EXPECT_EQ(objectives().remaining(OrderId::Blue), 9);
    runFor(0.5f);
    // Even a forced refresh must keep showing 10 while the balloon flies, although the count is
    // already 9.
    objectives().refreshOrders();
    EXPECT_EQ(shown(), "10_10");
    // Recolours the piece in mid-flight, as happens when the pool hands it out again. The landing
    // must still lower blue, giving 9_10 and not 10_9.
    piecePool().changeCandyColor(blue, Colour::Orange, true);
    runFor(0.6f);
    EXPECT_EQ(shown(), "9_10");

    // A plane counts for as much as its counter, so orange drops from 10 to 7.
    make(1, 1, {PieceKind::Plane, Colour::Orange})->values.counter = 3;
    destroyAt(1, 1);
    runFor(longestFlight);
    EXPECT_EQ(objectives().remaining(OrderId::Orange), 7);
    EXPECT_EQ(shown(), "9_7");
}

TEST(Orders, AMetOrderIsTickedAndStaysMetAndOneWithoutARowCountsToo) {
    buildBoard(quietBoard, ordersText("11,23,24,9,41", "10,1,1,1,2"));
    objectives().count(OrderId::Bee, 4);
    // More keys than were ordered: the row stops at 0 and does not go negative.
    objectives().count(OrderId::Key, 5);
    objectives().count(OrderId::Lock);
    objectives().raiseOrder(OrderId::Mine);
    objectives().refreshOrders();
    // Four numbers for five orders, so one order has no row on the panel.
    EXPECT_EQ(shown(), "6_0_0_2");
    // Raising an order that is already met must not open it again.
    objectives().raiseOrder(OrderId::Lock);
    EXPECT_FALSE(objectives().isOpen(OrderId::Lock));
    runFor(1);
    // The icon's parent is the whole row, which holds both the tick and the number that the tick
    // replaces.
    const Object& keys = *objectivePanel().icon(OrderId::Key)->parent();
    EXPECT_TRUE(keys.child("img-status").activeSelf());
    EXPECT_FALSE(keys.child("txt-Count").activeSelf());

    objectives().count(OrderId::Bee, 6);
    objectives().count(OrderId::Mine, 2);
    objectives().refreshOrders();
    EXPECT_TRUE(objectives().anyPending());
    objectives().count(OrderId::Rock, 2);
    objectives().refreshOrders();
    EXPECT_FALSE(objectives().anyPending());
}

// Specials, combinations and collectors each count their pieces in their own way.
TEST(Orders, ThePanelAgreesWithTheCountsAfterEveryMove) {
    openBoard(". . . . . . . / . 1| 2* . 8 . . / . . . . . . . / 21 . 136 . 3- 1- . / . . . 2| . . . / . . . . . . .",
              ordersText("0,1,2", "900,900,900") + tag("ColorBlast", "2") + tag("powerChargerCounters", "2"));
    for (int move = 0; move < 20; ++move) {
        // Prefers cells with special pieces, whose counting is the most varied, and falls back to
        // any cell when none are left.
        const CellList specials = grid().cellsWhere([](auto* cell) { return cell->holds(kinds::ignoreForTap); });
        BlockManager* cell = rng().pick(specials.empty() ? grid().cells() : specials);
        // Even moves drag 40 to the right, odd ones do not move at all and so act as taps.
        dragFrom(cell->_RowID, cell->_ColumnID, {move % 2 == 0 ? 40 : 0, 0});
        settle();
        // The flights must land before the comparison, and the board is settled again in case the
        // wait set something off.
        runFor(longestFlight);
        settle();
        ASSERT_EQ(shown(),
                  fmt::format("{}_{}_{}", objectives().remaining(OrderId::Blue),
                              objectives().remaining(OrderId::Orange), objectives().remaining(OrderId::Purple)));
    }
    // Guards against a run in which nothing was counted, where panel and counts would agree
    // trivially.
    EXPECT_LT(objectives().remaining(OrderId::Blue), 895);
}

TEST(Objectives, ClearingTheLastJellyWinsTheLevel) {
    openBoard("1 2:43 1:42 1 3 / 3 4 5 2 4 / 5 1 3 4 5 / 2 3 5| 1 2", tag("Objectives", "False,True,False"));
    EXPECT_EQ(shown(), "3");
    // Swapping the first two balloons turns the top row into 2 1 1 1 3. The three 1s cover both
    // marked cells there, and the panel goes from 3 to 1.
    dragFrom(0, 0, {40, 0});
    ASSERT_TRUE(runUntil([] { return shown() == "1"; }));
    settle();
    // Falling balloons may already have cleared the last jelly, and then no second move is needed.
    if (!outcome().gameComplete) click(3, 2);
    EXPECT_TRUE(runUntil([] { return outcome().askedOnce; }));
    EXPECT_EQ(shown(), "0");
}

// The score goal is met by reaching its target: a move whose points land exactly on the target wins the level, one
// point short does not.
TEST(Objectives, AScoreThatReachesItsTargetExactlyWinsTheLevel) {
    const auto play = [](int target) {
        // The same seed gives each run the same balloons and so the same points. Without it, a
        // target one above or below the first score would prove nothing.
        seedRandom(3);
        openBoard(quietBoard, tag("TargetScore", std::to_string(target)));
        swipe(0, 0, 0, 1);
        settle();
        return score().levelScore;
    };
    // A target far out of reach keeps the level open, so this run yields the points of the move
    // alone.
    const int scored = play(1'000'000);
    ASSERT_GT(scored, 0);
    ASSERT_FALSE(outcome().decided());
    for (const auto& [target, wins] :
         {std::pair{scored - 1, true}, std::pair{scored, true}, std::pair{scored + 1, false}}) {
        const int reached = play(target);
        EXPECT_EQ(outcome().gameComplete, wins) << "target " << target << ", scored " << reached;
        // A level not won stands where the move left it; a won one has its finale's points on top.
        EXPECT_EQ(reached == scored, !wins) << "target " << target;
    }
}

TEST(Objectives, TheLastIngredientsLandingDoesNotMakeItsMoveFree) {
    openBoard("1 2 1 1 3 / 3 4 5 2 4 / 5 1 49 4 5 / 2 3 5- 1 2",
              tag("Objectives", "True,False,False,False,False,True") + tag("Ingredient", "1"));
    int endings = 0;
    boardEvents().moveEnded.subscribe(&objectives(), [&] { ++endings; });
    click(3, 2);
    // The move ends twice, and the second ending must not give the move back: 25 - 1 = 24.
    ASSERT_TRUE(runUntil([&] { return endings == 2; }));
    settle();
    EXPECT_FALSE(objectives().isPending(Objective::Ingredients));
    EXPECT_EQ(moves().moveCounter, 24);
}

TEST(Feeding, AUnitGoesToTheFullestBlastAndChargerOnceAStep) {
    buildBoard("1 21 2 21 / 1| 136 3 22 / 4 5 4 5", tag("ColorBlast", "5,1,1") + tag("powerChargerCounters", "9"));
    const Ref<Piece> big = pieceAt(0, 1), small = pieceAt(0, 3), charger = pieceAt(1, 1), orange = pieceAt(1, 3);
    // Two blue blasts want this unit, one needing 5 and one needing 1. The one closest to full
    // takes it and is spent, while the other keeps its 5.
    objectives().UpdateCandyCounter(cellAt(0, 0), true);
    EXPECT_TRUE(small->values.spent);
    EXPECT_EQ(big->values.counter, 5);

    objectives().UpdateCandyCounter(cellAt(1, 0), true);
    // Passing the same cell again within the step feeds nothing a second time.
    objectives().UpdateCandyCounter(cellAt(1, 0), false);
    EXPECT_EQ(objectives().counted(OrderId::Blue), 1);
    make(2, 0, {PieceKind::Plane, Colour::Blue})->values.counter = 3;
    objectives().UpdateCandyCounter(cellAt(2, 0), true);
    objectives().UpdateCandyCounter(cellAt(0, 1), true);
    // The big blast needs 5 - 1 - 3 = 1, the plane giving 3. The charger was fed by the first cell
    // too: 9 - 1 - 1 - 3 = 4. Both still show their old numbers, as the units are in flight.
    EXPECT_EQ(std::pair(big->values.counter, big->values.shown), std::pair(1, 5));
    EXPECT_EQ(std::pair(charger->values.counter, charger->values.shown), std::pair(4, 9));

    runFor(0.55f);
    EXPECT_EQ(big->values.shown, 1);
    EXPECT_EQ(charger->values.shown, 8);
    runFor(0.5f);
    EXPECT_EQ(charger->values.shown, 4);
    // Blue units leave the orange blast as it was.
    EXPECT_EQ(orange->values.counter, 1);
}

TEST(Feeding, ALockCracksWithEachQuarterOfItsKeys) {
    buildBoard("35 42 42 42 / 42 2 3 4 / 3 4 5 2", tag("LockCounter", "4"));
    const Ref<Piece> lock = pieceAt(0, 0);
    for (int key = 1; key <= 3; ++key) {
        destroyAt(0, key);
        runFor(1);
        EXPECT_EQ(lock->values.shown, 4 - key);
        // The picture's number runs one ahead of the keys used: the first key brings lock2, the
        // third lock4.
        EXPECT_EQ(lock->part("body").get<Sprite>().sprite(), fmt::format("Candy_1_lock{}", key + 1));
    }
    // With 76 of 100 keys still to come, 24 are used, just short of the first quarter. A lock that
    // needs no keys has no cracks either, so zero must not be divided by.
    EXPECT_EQ(lockCracks(100, 76), 0);
    EXPECT_EQ(lockCracks(0, 0), 0);
}

TEST(BossHealth, AHitCountsWhenThrownAndIsFeltWhenItArrives) {
    buildBoard(quietBoard, bossText);
    destroyAt(1, 0);
    EXPECT_FALSE(bossHealth().bossHitInMove);
    destroyAt(0, 0);
    destroyAt(0, 1);
    // Both hits are taken off at once, 5 each. The bar follows one landing at a time, 95 and then
    // 90, and the stun is counted with the last.
    EXPECT_EQ(bossHealth().bossHealthCounter, 90);
    runFor(1.3f);
    EXPECT_EQ(bossHealth().bossHealthCounterForBar, 95);
    EXPECT_EQ(bossHealth().jokerStunedMoveCount, 0);
    runFor(0.2f);
    EXPECT_EQ(bossHealth().bossHealthCounterForBar, 90);
    EXPECT_EQ(bossHealth().jokerStunedMoveCount, 1);

    // Leaves just one hit's worth of health, so that the next one empties it and wins the level.
    bossHealth().bossHealthCounter = 5;
    EXPECT_EQ(pointsFor([] { destroyAt(0, 2); }) - pointsFor([] { destroyAt(0, 3); }), 7505);
    EXPECT_EQ(bossHealth().bossHealthCounter, 0);
    EXPECT_TRUE(outcome().gameComplete);
}

}  // namespace
}  // namespace puffmere
