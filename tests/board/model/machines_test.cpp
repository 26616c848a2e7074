// Conveyors, rockets, locks and walking stars.
#include "board/destruction/waves.h"
#include "board/model/cascade.h"
#include "board/model/conveyors.h"
#include "board/model/locks.h"
#include "board/model/rockets.h"
#include "board/model/star_walk.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/work_lists.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

// What cannot move keeps its cell and the rest jump over it: in the second case 2 goes from row 1
// to row 3, past k10.
TEST(Conveyors, ShiftALineOverWhatCannotMove) {
    struct Case {
        std::string_view before;
        ConveyorSetup line;
        std::string_view after;  // "." is the new balloon
    };
    // The pictures in after are regular expressions, hence the escaped bar. In the last case
    // nothing can move, so no balloon comes in.
    const Case cases[] = {
        {"1/2/3/4/5", {Axis::Column, 0, true}, "./1/2/3/4"},
        {"1/2/11/4/5", {Axis::Column, 0, true}, "./1/k10/2/4"},
        {"1| 2 3 X 4", {Axis::Row, 0, false}, "1\\| 3 4 X ."},
        {"1| 11 2-", {Axis::Row, 0, true}, "1\\| k10 2-"},
    };
    for (const Case& c : cases) {
        buildBoard(c.before);
        finish(conveyors().Swipe({c.line}));
        EXPECT_THAT(boardPicture(), testing::MatchesRegex(std::string(c.after)));
        runFor(0.5f);
        expectSoundBoard();
    }
}

// Direction 4 fires left here: 3 and 1 end in one colour, the striped 2 is passed over, and the
// direction wraps to 1.
TEST(Rockets, PaintThePlainBalloonsOfTheirLineAndTurn) {
    buildBoard("1 2| 3 90 4", tag("RocketDir", "4"));
    rockets().objectDList.add(cellAt(0, 3));
    finish(rockets().fireAll());
    EXPECT_EQ(pieceAt(0, 0)->colour, pieceAt(0, 2)->colour);
    EXPECT_THAT(boardPicture(), testing::MatchesRegex(". 2\\| . k23 4"));
    EXPECT_EQ(pieceAt(0, 3)->values.direction, 1);
    EXPECT_EQ(score().levelScore, 1700);
    EXPECT_THAT(work().affectedBlockTemp, testing::ElementsAre(cellAt(0, 2), cellAt(0, 0)));
}

TEST(Rockets, FireAlsoWhenHitLateInACascade) {
    buildBoard("90 1", tag("RocketDir", "1"));
    // Even with the column check off, the cascade must fire a listed rocket; the turn from 1 to 2
    // shows it.
    work().checkColumns = false;
    rockets().objectDList.add(cellAt(0, 0));
    finish(cascade().CheckAllAffectedColumns(true, false));
    EXPECT_EQ(pieceAt(0, 0)->values.direction, 2);
}

TEST(Locks, BurstWhenTheBoardHasSettledAndMakeRoom) {
    buildBoard("2 / 35");
    const Ref<Piece> above = pieceAt(0, 0);
    locks().locksReadyToBlast.add(pieceAt(1, 0));
    finish(cascade().CheckAllAffectedColumns(true, false));
    // Compares the piece itself, since a new balloon could also be a 2.
    EXPECT_EQ(pieceAt(1, 0), above);
    EXPECT_EQ(objectives().counted(OrderId::Lock), 1);
    EXPECT_GE(score().levelScore, 2000);
    expectSoundBoard();
}

// Star and target both print as k28, so only the count of 2 shows that both stars arrived.
TEST(StarWalk, TheNearerStarGoesFirstAndLeavesGroundForTheNext) {
    buildBoard("105 105 1 2 106");
    clearCells({{0, 2}, {0, 3}});
    ASSERT_TRUE(starWalk().isDue());
    finish(starWalk().checkForStar());
    EXPECT_EQ(boardPicture(), "_ _ _ _ k28");
    EXPECT_EQ(objectives().counted(OrderId::Star), 2);
    runFor(0.1f);
    expectSoundBoard();
}

TEST(StarWalk, AStarThatAWaveHasSetBobbingStaysWhereItWalked) {
    buildBoard("105 1 2 3 106/1 2 3 1 2");
    waveEffect(cellAt(1, 0), Axis::Row, 1, 0);
    // The walk must start while the star has a tween; the two seconds later on show that it is not
    // pulled back.
    ASSERT_TRUE(runUntil([] { return hasTween(pieceAt(0, 0)); }));
    clearCells({{0, 1}});
    finish(starWalk().checkForStar());
    runFor(2);
    EXPECT_TRUE(cellAt(0, 1)->holds(PieceKind::Star));
    expectSoundBoard();
}

TEST(StarWalk, StopsShortOfAPieceThatSurvivedItsMatch) {
    buildBoard("3 105 1 28 2 106");
    clearCells({{0, 0}, {0, 2}, {0, 4}});
    // This cell is listed as matched yet keeps its piece, so the star must stop in column 2 though
    // column 4 is empty.
    work().matchedBlock.add(cellAt(0, 3));
    finish(starWalk().checkForStar());
    EXPECT_EQ(boardPicture(), "_ _ k28 k12 _ k28");
    EXPECT_FALSE(starWalk().isDue());
    runFor(0.3f);
    expectSoundBoard();
}

}  // namespace
}  // namespace puffmere
