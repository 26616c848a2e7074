/*
 * Swipes pieces on small boards and checks what the swap makes, scores and costs. Most tests
 * compare the picture just before the fall, where the burst cells are still empty and a new
 * special stands in its place, and then let the board settle to read the move counter. Some set
 * the level number, an area or the disco by hand between building the board and swiping. The last
 * test covers the power that exchanges two pieces without a move.
 */
#include "board/matching/swaps.h"
#include "core/profile.h"

#include "board/events.h"
#include "board/model/cell_groups.h"
#include "board/model/shuffle.h"
#include "board/objectives/moves.h"
#include "board/objectives/score.h"
#include "board/powers/disco.h"
#include "core/constants.h"
#include "matching_fixture.h"

namespace puffmere {
namespace {

TEST(Swap, AUselessOneReturnsCostsNothingAndTellsTheTutorialOnce) {
    buildBoard("1 1 2 1/3 4 5 6/4 5 6 7");
    const std::string before = boardPicture();
    int told = 0;
    boardEvents().playerSwapped.subscribe(forever(), [&](BlockManager*, BlockManager*) { ++told; });

    swipe(1, 0, 1, 1);
    settle();
    EXPECT_EQ(boardPicture(), before);
    EXPECT_EQ(score().levelScore, 0);
    EXPECT_EQ(told, 1);

    // A shuffle gives a move that was left open the chance to be charged, so the counter is read
    // only after it.
    finish(boardShuffle().ShuffleBoard(false));
    settle();
    EXPECT_EQ(moves().moveCounter, 25) << "the swap back left its move open";
}

TEST(Swap, ShapesMakeTheirSpecialsWhereThePieceLands) {
    struct Case {
        const char* board;
        CellPos from, to;
        const char* burst;
    };
    // The new special stands where the swiped piece lands. A row of four makes a vertical stripe
    // and a column of four a horizontal one, five or six in a row make "k4", and a crossing makes
    // a wrapper. In "1 1 2/2 2 1" the displaced 2 completes a line of its own, so both rows burst.
    const Case cases[] = {
        {"1 1 2/3 4 1/4 5 6", {1, 2}, {0, 2}, "_ _ _/3 4 2/4 5 6"},
        {"1 1 2 1/3 4 1 5", {1, 2}, {0, 2}, "_ _ 1| _/3 4 2 5"},
        {"1 3/1 4/2 1/1 5", {2, 1}, {2, 0}, "_ 3/_ 4/1- 2/_ 5"},
        {"1 1 2 1 1/3 4 1 5 6", {1, 2}, {0, 2}, "_ _ k4 _ _/3 4 2 5 6"},
        {"1 1 2 1 1 1/3 4 1 5 6 7", {1, 2}, {0, 2}, "_ _ k4 _ _ _/3 4 2 5 6 7"},
        {"3 4 1 5/1 1 2 1/4 5 1 6/5 6 1 7", {0, 2}, {1, 2}, "3 4 2 5/_ _ 1* _/4 5 _ 6/5 6 _ 7"},
        {"1 1 2/2 2 1/4 5 6", {1, 2}, {0, 2}, "_ _ _/_ _ _/4 5 6"},
        // A wire takes the hit for its piece.
        {"1:41 1 2/3 4 1/4 5 6", {1, 2}, {0, 2}, "1 _ _/3 4 2/4 5 6"},
        // A special that completes a line fires, and leaves the new one to a plain balloon.
        {"1 1 2 1/3 4 1| 5/4 5 6 7", {1, 2}, {0, 2}, "_ _ _ 1|/3 4 _ 5/4 5 _ 7"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.board);
        buildBoard(test.board);
        swipe(test.from.row, test.from.column, test.to.row, test.to.column);
        EXPECT_EQ(beforeTheFall(boardPicture), test.burst);
        settle();
        EXPECT_EQ(moves().moveCounter, 24);
    }
}

TEST(Swap, TheFirstLevelMakesNoButterfly) {
    buildBoard("1 1 2 1 1/3 4 1 5 6");
    // The same board gives "k4" on other levels. The number is set after the board is built and
    // before the swipe that reads it.
    session().LevelNo = 1;
    swipe(1, 2, 0, 2);
    EXPECT_EQ(beforeTheFall(boardPicture), "_ _ _ _ _/3 4 2 5 6");
}

TEST(Swap, ThreeMakeASpecialInAPositiveAreaAndInDiscoMode) {
    // The list names one special with a chance of 100, so the line of three is sure to become a
    // wrapper.
    buildBoard("1 1 2/3 4 1", tag("PosAreaPowerList", "3") + tag("PosAreaPowerProb", "100"));
    cellGroups().positiveAreas.push_back(grid().row(0));
    swipe(1, 2, 0, 2);
    EXPECT_EQ(beforeTheFall(boardPicture), "_ _ 1*/3 4 2");

    buildBoard("1 1 2/3 4 1");
    disco().onFireOn = true;
    swipe(1, 2, 0, 2);
    // The disco's special is not fixed here, so the test counts specials instead of comparing a
    // picture.
    EXPECT_EQ(beforeTheFall([] { return countOf(kinds::combines); }), 1);
}

TEST(Swap, SpecialsInARowEarnAGrowingBonus) {
    // Closed gaps keep each line to itself, and new pieces out. Two lines to a band, side by side.
    std::string board;
    for (int band = 0; band < 2; ++band) board += "# # # # # # # # #/1 1 2 1 # 1 1 2 1/# # 1 # # # # 1 #/";
    // The last row still has moves when the four lines above are used up, so the board does not
    // run out of them.
    buildBoard(board + "# # # # # # # # #/3 3 4 3 # 3 3 4 3");
    std::vector<int> gains;
    // Each swipe lifts the 1 below a gap into it and makes a line of four, which earns a special.
    for (const auto& [row, column] : {std::pair{1, 2}, {1, 7}, {4, 2}, {4, 7}}) {
        const int before = score().levelScore;
        swipe(row + 1, column, row, column);
        gains.push_back(beforeTheFall([] { return score().levelScore; }) - before);
        settle();
    }
    // The bonus is measured against the first gain, so the worth of the line itself need not be
    // known. It grows by 200 twice, and the fourth special starts again without one.
    EXPECT_THAT(gains, testing::ElementsAre(gains[0], gains[0] + 200, gains[0] + 400, gains[0]));
}

TEST(Swap, KeysEarnABonus) {
    std::vector<int> scores;
    // Both swipes complete a line of two keys and a plain 1. In the first the balloon lies between
    // the keys, and in the second the keys lie side by side, which brings 1000 more.
    for (const char* board : {"42 1 2/3 4 42", "42 42 2/3 4 1"}) {
        buildBoard(board);
        swipe(1, 2, 0, 2);
        scores.push_back(beforeTheFall([] { return score().levelScore; }));
    }
    EXPECT_EQ(scores[1] - scores[0], 1000);
}

TEST(Swap, ACrossingWhoseFirstRunClearsTheSecondStillEndsItsMove) {
    buildBoard("3 4 1 5/1* 1 2 6/4 5 1 7/5 6 1 3", tag("onfireCondition", "1") + tag("totalMatchForOnFire", "5"));
    // The 1 that lands at (1, 2) completes a row with the wrapper at its end and a column of
    // three. The move must be counted once even though the wrapper's burst takes the column's
    // pieces first.
    swipe(0, 2, 1, 2);
    settle();
    EXPECT_EQ(moves().moveCounter, 24);
}

TEST(Swap, TheLevelsNumberOfMatchesStartsTheDisco) {
    // One swipe completes two lines, a row of 1s and a row of 2s. That reaches a limit of 2 but
    // not one of 3.
    for (const auto& [matches, starts] : {std::pair("3", false), std::pair("2", true)}) {
        buildBoard("1 1 2/2 2 1/4 5 6", tag("onfireCondition", "2") + tag("totalMatchForOnFire", matches));
        swipe(1, 2, 0, 2);
        EXPECT_EQ(beforeTheFall([] { return disco().onFireOn; }), starts);
    }
}

TEST(SwapPower, ExchangesAnyTwoForGoodAndForFree) {
    buildBoard("1| 2* 3/4 5 6/7 1 2");
    // Swiped together, a stripe and a wrapper would combine. This power only changes their places.
    finish(swaps().ReplaceThisCandys(cellAt(0, 0), cellAt(0, 1)));
    settle();
    EXPECT_EQ(boardPicture(), "2* 1| 3/4 5 6/7 1 2");

    buildBoard("1 1 3/4 5 6/7 2 1");
    // The two cells are two rows apart, which a swipe could not join. The exchange completes the
    // top row, and its burst still costs no move.
    swaps().start(swaps().ReplaceThisCandys(cellAt(0, 2), cellAt(2, 2)));
    EXPECT_EQ(beforeTheFall(boardPicture), "_ _ _/4 5 6/7 2 3");
    settle();
    EXPECT_EQ(moves().moveCounter, 25);
}

}  // namespace
}  // namespace puffmere
