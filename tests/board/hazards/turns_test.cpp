/*
 * Runs the hazards that act at the end of a move: counters and bombs, jam, the sucker, and the
 * generators of colours and shells. Most tests call one hazard's turn directly and wait for it
 * with finish, so that no other hazard changes the board; the first sucker test passes whole moves
 * instead, because the timing between moves is its subject. Boards are arranged so that the cells
 * a hazard may take are few, which makes results certain even where the choice is random.
 */
#include "board/hazards/colour_generators.h"
#include "board/hazards/countdowns.h"
#include "board/hazards/shell_generators.h"
#include "board/hazards/spreading_jam.h"
#include "board/hazards/sucker.h"
#include "board/model/piece_factory.h"
#include "board/objectives/objectives.h"
#include "board/objectives/score.h"
#include "board/work_lists.h"
#include "engine/audio/audio.h"
#include "hazard_boards.h"

namespace puffmere {
namespace {

TEST(Countdowns, CountersTickOnFreeCellsAndLeaveASurprise) {
    buildBoard("97 97 97:20 1 / 1 2 3 4", tag("CounterObject", "1,3,1") + always("CounterSurprise", 20));
    // Its value is 1, yet it survives the first turn and goes off in the second. Of the counters
    // placed by the level, the first runs from 1 to 0 and leaves licorice, the second shows 2, and
    // the one under layer 20 doesn't tick.
    pieceFactory().Generate(cellAt(0, 3), {PieceKind::CounterObject}, {.value = 1, .fromTop = true});
    finish(countdowns().checkForTNT());
    EXPECT_EQ(boardPicture(), "k8 k35 k35:20 k35/1 2 3 4");
    EXPECT_EQ(pieceAt(0, 1)->values.shown, 2);
    EXPECT_EQ(score().levelScore, 500);

    finish(countdowns().checkForTNT());
    EXPECT_EQ(boardPicture(), "k8 k35 k35:20 k8/1 2 3 4");
    expectSoundBoard();
}

TEST(Countdowns, ABombLosesTheLevelOnceAndStaysAtZero) {
    buildBoard("1 2 3 / 2 3 4");
    pieceFactory().Generate(cellAt(0, 0), {PieceKind::TimerBomb}, {.value = 2});
    countdowns().CheckForBomb();
    EXPECT_FALSE(outcome().decided());
    countdowns().CheckForBomb();
    EXPECT_TRUE(outcome().gameOver);

    // The rescue leaves the bomb on the board at zero. Another turn must neither take it below
    // zero nor lose the level again.
    outcome().continueLevel();
    countdowns().CheckForBomb();
    EXPECT_FALSE(outcome().decided());
    EXPECT_EQ(pieceAt(0, 0)->values.shown, 0);
}

TEST(SpreadingJam, GrowsByOneFreeCellAndSetsItsOrderBack) {
    // The jam has one way to go in each turn: first to the 4 in the bottom row, whose code 43
    // becomes 19, then from there up to the plain 3. The cells marked "|", "*" or 14 are not
    // taken. Growth raises the order from 10 to 11.
    buildBoard("1:20 2| 3 / 2:14 3 4 / 3:20 4:43 1*", ordersText("7", "10"));
    finish(spreadingJam().InfectBlocks());
    EXPECT_EQ(codePicture(), "20 46 46/14 46 46/20 19 46");
    EXPECT_EQ(objectives().remaining(OrderId::Jam), 11);

    finish(spreadingJam().InfectBlocks());
    EXPECT_EQ(codePicture(), "20 46 46/14 20 46/20 19 46");
}

TEST(Sucker, ComesWhenDueAndDrainsAMoveLater) {
    openBoard("1 2 1 3 / 3 1 4 5 / 4 5 6 7", tag("SuckingObjectInterval", "2") + tag("ColorsToSuck", "3"));
    passMove();
    EXPECT_EQ(countOf(PieceKind::Sucker), 0);
    passMove();
    BlockManager* host = sucker().suckingObject;
    ASSERT_NE(host, nullptr);
    // The sucker came after the second move, as its interval says. This third move drains three
    // balloons, which become suckers while the host turns plain.
    passMove();
    EXPECT_TRUE(host->holds(PieceKind::Plain));
    EXPECT_EQ(countOf(PieceKind::Sucker), 3);
    EXPECT_EQ(sucker().deadBalloons.size(), 3u);
    expectSoundBoard();
}

TEST(Sucker, DrainsNothingWhenTooFewAreLeft) {
    // No colour has the three balloons that a drain asks for, so the board must stay as it is,
    // without even a host.
    buildBoard("1 2 3", tag("SuckingObjectInterval", "1") + tag("ColorsToSuck", "3"));
    sucker().SuckingObjectProcess();
    sucker().SuckingObjectProcess();
    EXPECT_EQ(boardPicture(), "1 2 3");
}

TEST(ColourGenerators, SprayOnlyPlainBalloonsThatNoOtherHasSprayed) {
    // Each generator may spray nine, but three balloons qualify: the 1, the 3 and the 4 on layer
    // 41. Three entries in the work list show that none was sprayed twice.
    buildBoard("122 123 1 / 3 4:41 5| / 3:14 2* 6:20", tag("colorGeneratorCount", "9,9"));
    colourGenerators().affectedColorGenerator = {cellAt(0, 0), cellAt(0, 1)};
    finish(colourGenerators().checkForColorGenerator());
    EXPECT_EQ(boardPicture(), "k36 k36 2/1 1:41 5|/3:14 2* 6:20");
    EXPECT_EQ(score().levelScore, 1000);
    EXPECT_EQ(work().affectedBlockTemp.size(), 3u);
    EXPECT_TRUE(colourGenerators().affectedColorGenerator.empty());
}

TEST(ShellGenerators, ShareThePlainCellsAndStartCountingAgain) {
    buildBoard("87 87 1:43 / 1 2 3",
               tag("shellG_OnCount", "2,2") + tag("shellG_ThrowCnt", "2,2") + tag("shellG_shellPro", "100/0,0/0"));
    // A count of 2 shows 1 after the first turn, with nothing thrown. The second turn would throw
    // 2 + 2 shells, but there are three plain cells, so three land and the count starts again from
    // 2.
    finish(shellGenerators().takeTurn());
    EXPECT_EQ(pieceAt(0, 0)->values.shown, 1);
    EXPECT_EQ(countOf(PieceKind::Licorice), 0);

    finish(shellGenerators().takeTurn());
    EXPECT_EQ(boardPicture(), "k45 k45 1:43/k8 k8 k8");
    const auto isThick = [](const BlockManager* cell) { return cell->_Candy->variant == PieceVariant::TwoLayers; };
    EXPECT_EQ(grid().cellsWhere(isThick).size(), 1u);
    EXPECT_EQ(pieceAt(0, 1)->values.shown, 2);
}

TEST(ShellGenerators, OneThatIsGoneThrowsNoMore) {
    buildBoard("87 1 2", tag("shellG_OnCount", "1") + tag("shellG_ThrowCnt", "1") + tag("shellG_shellPro", "50/50"));
    // The generator is due on this very turn; once it is cleared, its throw must go with it.
    clearCells({{0, 0}});
    finish(shellGenerators().takeTurn());
    EXPECT_EQ(countOf(PieceKind::Licorice), 0);
}

TEST(ShellGenerators, ABatchThrowGivesTheFirstCellsOneLayerThenTwo) {
    buildBoard("87 1 2 3 4",
               tag("shellG_OnCount", "3") + tag("shellG_ThrowCnt", "1") + tag("shellG_shellPro", "50/50"));
    audio::takeStarted();
    // Cells are served in the order of the list, not of the board: the third cell gets the shell
    // of one layer, the second the one of two, and the fourth is left over.
    shellGenerators().ShellGeneraterThrow(cellAt(0, 0), {cellAt(0, 2), cellAt(0, 1), cellAt(0, 3)}, 1, 1);
    runFor(2);
    EXPECT_EQ(boardPicture(), "k45 k8 k8 3 4");
    EXPECT_EQ(pieceAt(0, 2)->variant, PieceVariant::None);
    EXPECT_EQ(pieceAt(0, 1)->variant, PieceVariant::TwoLayers);
    const std::vector<std::string> heard = audio::takeStarted();
    EXPECT_EQ(std::ranges::count(heard, "shellGen_open"), 1);
    EXPECT_EQ(std::ranges::count(heard, "shellGen_put"), 1);

    // More shells than cells: the rest are not thrown.
    shellGenerators().ShellGeneraterThrow(cellAt(0, 0), {cellAt(0, 4)}, 0, 3);
    runFor(2);
    EXPECT_EQ(countOf(PieceKind::Licorice), 3);
    expectSoundBoard();
}

}  // namespace
}  // namespace puffmere
