/*
 * Checks that birds, rings and gummies leave the board once the cells over them have been hit
 * often enough. Each test damages chosen cells, runs the release check that normally belongs to
 * the game's flow, and compares points and goals. Where the middle of a release matters, the check
 * is started as a routine and watched; otherwise it is run to its end.
 */
#include "board/objectives/releases.h"

#include "board/destruction/hits.h"
#include "board/flow/flow_boards.h"
#include "board/game_play.h"
#include "board/objectives/objective_panel.h"

namespace puffmere {
namespace {

constexpr std::string_view roomyBoard = "1 2 3 4 5 1 / 3 4 5 1 2 3 / 5 1 2 3 4 5 / 2 3 4 5 1 2 / 4 5 1 2 3 4";

void hit(std::initializer_list<CellPos> cells) {
    for (const CellPos pos : cells) {
        // A new step for every hit lets the same cell be damaged repeatedly, as the ring test does
        // six times.
        moveState().beginStep();
        cellDamage().DowngradeBlockEnergy(grid().at(pos), false, HitSource::Blast);
    }
}

int emptyCells() {
    return static_cast<int>(grid().cellsWhere([](auto* cell) { return !cell->_Candy; }).size());
}

TEST(Releases, AnOpenCageFreesItsBirdAndFillsUp) {
    for (const bool isObjective : {true, false}) {
        buildBoard(roomyBoard,
                   tag("IsPrincessObj", isObjective ? "True" : "False") + birdsText("1,3", "0,3", "101,101", "0,0"));
        // Opens all four cells of the first cage but only one of the second, so just one bird may
        // leave.
        hit({{1, 0}, {1, 1}, {2, 0}, {2, 1}, {3, 3}});
        const int before = score().levelScore;
        const RoutineHandle check = gamePlay().start(releases().checkForPrincessObjectiveCompletion());
        ASSERT_TRUE(runUntil([] { return objectivePanel().remainingObjString() == "1"; }));
        EXPECT_EQ(score().levelScore - before, 2000);
        // One bird is still caged, so the goal is open, but only on a level that asks for birds.
        EXPECT_EQ(objectives().isPending(Objective::Birds), isObjective);
        // The first check must be over before more cells are hit, or two releases would overlap.
        ASSERT_TRUE(runUntil([&] { return !check.running(); }));

        hit({{3, 3}, {3, 4}, {4, 3}, {4, 4}});
        finish(releases().checkForPrincessObjectiveCompletion());
        runFor(3);
        EXPECT_FALSE(objectives().isPending(Objective::Birds));
        EXPECT_EQ(emptyCells(), 0) << boardPicture();
        EXPECT_FALSE(isShown("princess"));
        expectSoundBoard();
    }
}

TEST(Releases, ARingThrowsAWrapperForEachCellOntoBalloonsAndThenOntoItself) {
    buildBoard("1 1 35 / 1 1 36 / 2 3 37", placedText("Ring", "0", "0", "101", "0"));
    // One cell takes all six hits, which are enough to set off the whole ring.
    for (int i = 0; i < 6; ++i) hit({{0, 0}});
    const int before = score().levelScore;
    const RoutineHandle check = gamePlay().start(releases().checkForPrincessObjectiveCompletion());
    ASSERT_TRUE(runUntil([&] { return score().levelScore > before; }));
    EXPECT_EQ(score().levelScore - before, 2000);
    // Four cells make four wrappers. Two land on the balloons of row 2, and the other two on the
    // ring's own lower row.
    for (const CellPos pos : {CellPos{2, 0}, {2, 1}, {1, 0}, {1, 1}})
        EXPECT_TRUE(grid().at(pos)->holds(PieceKind::Wrapper)) << boardPicture();

    ASSERT_TRUE(runUntil([&] { return !check.running(); }));
    runFor(1);
    EXPECT_EQ(emptyCells(), 0);
    EXPECT_FALSE(cellAt(0, 0)->_Block->find("ring"));
    expectSoundBoard();
}

TEST(Releases, AGummyLeavesOnceWhenAllItsCellsAreBare) {
    buildBoard("1:43 2:43 3 / 3 4 5 / 5 1 2",
               ordersText("13", "0") + tag("GummyBlockX", "0") + tag("GummyBlockY", "0") + tag("GummyId", "1"));
    // Gives the points that one complete check adds, so a check that releases nothing yields 0.
    const auto check = [] { return pointsFor([] { finish(releases().checkForGummyObjectiveCompletion()); }); };
    hit({{0, 0}});
    EXPECT_EQ(check(), 0);
    hit({{0, 1}});
    EXPECT_EQ(check(), 5000);
    // The cells are still bare, but the gummy has already left and must not pay again.
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(objectives().counted(OrderId::Gummy), 1);
    runFor(1);
    EXPECT_FALSE(isShown("gummy"));
}

}  // namespace
}  // namespace puffmere
