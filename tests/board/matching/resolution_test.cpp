/*
 * Runs the step that bursts matches and sets off pieces whose time has come, and checks the board
 * before anything falls. Tests set up the lists and counters that play would have filled, then
 * begin the step with startResolving and watch it through beforeTheFall, or run it out with
 * finish. The teddy tests go on through the cascade and the end of the move, where the move is
 * paid for and the level is judged.
 */
#include "board/matching/resolution.h"

#include "board/flow/end_of_move.h"
#include "board/matching/specials.h"
#include "board/model/cascade.h"
#include "board/objectives/moves.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/outcome.h"
#include "board/work_lists.h"
#include "matching_fixture.h"

namespace puffmere {
namespace {

// Sets the step going and returns, so that a test can watch the frames in between. With finish it
// would have run out before the first look.
void startResolving() { resolution().start(resolution().CheckMatchingAutoUpdatedBlocks(false, false)); }

TEST(Resolution, BetterShapesComeFirst) {
    // The expected pictures are patterns: "[|-]" takes a stripe of either direction, and the star
    // is escaped because it would otherwise mean repetition. In the last board the row of five
    // wins over the crossing, so the two 1s above it stay.
    const std::pair<const char*, const char*> cases[] = {
        {"1 1 1/2 3 4/2 2 2", "_ _ _/2 3 4/_ _ _"},
        {"1 1 1 1/2 3 4 5", "1[|-] _ _ _/2 3 4 5"},
        {"1 1 1/2 3 1/4 5 1", "_ _ 1\\*/2 3 _/4 5 _"},
        {"2 3 1 3 2/3 2 1 2 3/1 1 1 1 1", "2 3 1 3 2/3 2 1 2 3/k4 _ _ _ _"},
    };
    for (const auto& [board, burst] : cases) {
        buildBoard(board);
        // No move has been made here, so all cells are listed by hand as changed.
        work().affectedBlock = grid().cells();
        startResolving();
        EXPECT_THAT(beforeTheFall(boardPicture), testing::MatchesRegex(burst)) << board;
    }
}

// What a tap on a teddy does once it has its new colour.
void resolveAsTeddyTap() {
    // The list has to be filled before the columns are checked, and the cascade has to end before
    // afterMove, which judges the level by what was counted.
    work().affectedBlockTemp = grid().cells();
    finish(cascade().CheckAllAffectedColumns(false, true));
    finish(endOfMove().afterMove(false, true));
}

TEST(Resolution, ATeddysMatchCostsOneMoveWhateverItsShape) {
    buildBoard("1 1 1/2 3 1/4 5 1");
    // The row and the column of 1s share a corner and burst together for one move. The second
    // board has no line, so its tap is free.
    resolveAsTeddyTap();
    EXPECT_EQ(moves().moveCounter, 24);

    buildBoard("1 1 2/2 3 1/4 5 1");
    resolveAsTeddyTap();
    EXPECT_EQ(moves().moveCounter, 25);
}

TEST(Resolution, ATeddysLastMoveIsJudgedAfterItsPiecesHaveCounted) {
    // There is a single move. The points of its own burst reach the target of 50 and save the
    // level, while 1000000 stays out of reach.
    for (const auto& [target, lost] : {std::pair("50", false), std::pair("1000000", true)}) {
        buildBoard("1 1 1/2 3 1/4 5 1", tag("NoOfMoves", "1") + tag("TargetScore", target));
        resolveAsTeddyTap();
        EXPECT_EQ(outcome().gameOver, lost) << target;
        EXPECT_EQ(outcome().askedOnce || outcome().gameComplete, !lost) << target;
    }
}

TEST(Arrivals, ColourBlastsClearTheirSquaresAndSpareEachOther) {
    buildBoard("4 5 6 7 4/6 21 22 23 5/4 5 6 7 4/6 7 4 5 6");
    // Only two of the three blasts are due. Each clears the three by three square around it,
    // columns 0 to 2 and 1 to 3, and the third survives inside the second square.
    pieceAt(1, 1)->spendCounter();
    pieceAt(1, 2)->spendCounter();
    startResolving();
    EXPECT_EQ(beforeTheFall(boardPicture), "_ _ _ _ 4/_ _ _ k13 5/_ _ _ _ 4/6 7 4 5 6");
    EXPECT_EQ(objectives().counted(OrderId::ColourBlast), 2);
}

TEST(Arrivals, AChargerFiresItsSpecial) {
    // The power "2" acts here as a horizontal stripe: the whole middle row goes, the charger with
    // it.
    buildBoard("4 5 6/6 136 7/4 5 6", tag("powerChargerPowers", "2"));
    pieceAt(1, 1)->spendCounter();
    startResolving();
    EXPECT_EQ(beforeTheFall(boardPicture), "4 5 6/_ _ _/4 5 6");
}

TEST(Arrivals, AMineTakesItsChainAndTheirNeighbours) {
    buildBoard("4 5 6 7 4/6 20 20 5 20/4 5 6 7 4");
    // The first two mines are ready. They take the cells beside, above and below them but not the
    // corners, so (0, 0) stays. The mine in column 4 is two cells away and is left alone.
    resolution().readyMines = {cellAt(1, 1), cellAt(1, 2)};
    startResolving();
    EXPECT_EQ(beforeTheFall(boardPicture), "4 _ _ 7 4/_ _ _ _ k40/4 _ _ 7 4");
    EXPECT_EQ(objectives().counted(OrderId::Mine), 2);
}

TEST(Arrivals, AGiftOpensIntoTheLevelsSpecialAndPaysForItsCounter) {
    // A counter of 25 would pay more than an int can hold, so the score stops at the greatest
    // value instead of wrapping round.
    for (const auto& [counter, points] : {std::pair("5", 125'000), std::pair("25", std::numeric_limits<int>::max())}) {
        // The list holds one special with a chance of 100, so the outcome does not depend on luck.
        buildBoard("4 28 6",
                   tag("MultiMatch", counter) + tag("SurprisePowerList", "3") + tag("SurprisePowerProb", "100"));
        pieceAt(0, 1)->spendCounter();
        finish(resolution().CheckMatchingAutoUpdatedBlocks(false, false));
        EXPECT_EQ(boardPicture(), "4 1* 6");
        EXPECT_EQ(score().levelScore, points);
    }
}

TEST(Arrivals, AGiftsListNamesSpecialsByTheirPowerNumbers) {
    using enum PieceKind;
    for (const auto& [id, kind] : {std::pair("5", Plus), {"9", Rainbow}, {"10", ExtraTime}, {"11", ExtraMoves}}) {
        buildBoard("4 28 6", tag("SurprisePowerList", id) + tag("SurprisePowerProb", "100"));
        pieceAt(0, 1)->spendCounter();
        finish(resolution().CheckMatchingAutoUpdatedBlocks(false, false));
        EXPECT_EQ(pieceAt(0, 1)->kind, kind) << id;
    }
}

TEST(Arrivals, AFishLeavesAtItsExitOnlyWhenTheLevelAsksForIt) {
    const std::string board = "4 49 6/5 6 7/1 49 2";
    buildBoard(board, tag("Objectives", "False,False,False,False,False,True") + tag("Ingredient", "2"));
    startResolving();
    // Both fish are in column 1, but only the one in the bottom row has reached its exit. The
    // upper one stays.
    EXPECT_EQ(beforeTheFall(boardPicture), "4 k16 6/5 6 7/1 _ 2");
    EXPECT_EQ(objectives().ingCounter, 1);

    // The same board without the fish objective keeps both of them.
    buildBoard(board);
    finish(resolution().CheckMatchingAutoUpdatedBlocks(false, false));
    EXPECT_EQ(countOf({PieceKind::Ingredient}), 2);
}

TEST(PlusCell, ConvertsTheFirstPlainBalloonThroughItInEachMove) {
    buildBoard("3/2/1|/92/4/5/6");
    // The pieces are held before they fall, from the lowest up, since their cells will be
    // different afterwards.
    const std::array<Ref<Piece>, 3> falling{pieceAt(2, 0), pieceAt(1, 0), pieceAt(0, 0)};
    // Three free cells below let all three pieces pass. The stripe goes first and stays as it is,
    // the plain 2 becomes the plus, and the 3 comes too late for this move.
    clearCells({{4, 0}, {5, 0}, {6, 0}});
    finish(cascade().CheckAllAffectedColumns(false, false));
    EXPECT_EQ(falling[0]->kind, PieceKind::StripeVertical);
    EXPECT_EQ(falling[1]->kind, PieceKind::Plus);
    EXPECT_EQ(falling[2]->kind, PieceKind::Plain);
}

}  // namespace
}  // namespace puffmere
