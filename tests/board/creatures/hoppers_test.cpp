/*
 * Checks the creatures that move over the board by themselves: bugs, spiders, jumpers and bubble
 * fish, and the hop planning for landing cells. A test builds a small board from text, with a tag
 * setting how many moves a creature waits, then runs the creature's move routine and looks at
 * cells, counters, clips and sounds. Some routines end before their animation does, so tests let
 * time run before they look. Several end with a check that the board as a whole is still sound.
 */
#include "board/creatures/bubble_fish.h"
#include "board/creatures/bugs.h"
#include "board/creatures/hops.h"
#include "board/creatures/jumpers.h"
#include "board/creatures/spiders.h"
#include "board/destruction/destruction.h"
#include "board/move_state.h"
#include "engine/audio/audio.h"
#include "engine/render/animator.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::SizeIs;

const std::string& clipOf(const Ref<Piece>& piece) { return piece->look()->get<Animator>().current(); }

BlockManager* cellOf(const Ref<Piece>& piece) { return grid().GetBlockFromCandy(piece); }

void hit(const Ref<Piece>& piece) {
    // Opens a new step for each hit, so two calls in a row are hits of two steps and not of one.
    moveState().beginStep();
    finish(destruction().DestroyThisCandy(cellOf(piece), 0));
}

TEST(Hops, LandOnlyOnPlainBalloonsOfBareCells) {
    // Of the six cells only the first and the last qualify; a plain balloon with something added
    // to its cell is passed over.
    buildBoard("1 2| 3:43 4:41 11 5");
    EXPECT_THAT(landingCells(), ElementsAre(cellAt(0, 0), cellAt(0, 5)));
}

TEST(Hops, FollowTheirPolicies) {
    buildBoard("1 2 3 4 / 3 4 1 2");
    const CellList due{cellAt(0, 0), cellAt(1, 3)};
    const CellList besideFirst{cellAt(0, 1), cellAt(1, 0), cellAt(1, 1)};

    // Two creatures are due but there is one landing cell: by default there is no plan at all, and
    // with servesFirstOnShortage the first one alone gets it.
    EXPECT_FALSE(planHops(due, {cellAt(0, 2)}, {}));
    const auto served = planHops(due, {cellAt(0, 2)}, {.servesFirstOnShortage = true}).value();
    ASSERT_THAT(served, SizeIs(1));
    EXPECT_EQ(served[0].startBlock, cellAt(0, 0));

    const auto both = planHops(due, besideFirst, {}).value();
    ASSERT_THAT(both, SizeIs(2));
    EXPECT_NE(both[0].endBlock, both[1].endBlock);
    // Here a plan does exist but holds no hops, unlike the shortage above, which gives no plan.
    EXPECT_THAT(planHops(due, besideFirst, {.avoidsLowerRight = true}).value(), SizeIs(0));

    // With 2 extra cells a hop takes 3 cells, so the four of this row serve one hop; two would
    // need six.
    const auto groups = planHops(due, grid().row(1), {.extraCells = 2}).value();
    ASSERT_THAT(groups, SizeIs(1));
    EXPECT_THAT(groups[0].extraCells, SizeIs(2));
}

TEST(Bugs, WakeAMoveAheadAndFlyWhenTheirOwnCountRunsOut) {
    buildBoard("51 1 2 52", tag("posBugMove", "2") + tag("negBugMove", "5"));
    const Ref<Piece> angel = pieceAt(0, 0), devil = pieceAt(0, 3);
    // The angel's count goes from 2 to 1, which wakes it without moving it; the devil, at 5, stays
    // idle.
    finish(bugs().MoveBug(BugKinds::Both));
    bugs().MoveBugWings(BugKinds::Both);
    EXPECT_EQ(cellOf(angel), cellAt(0, 0));
    EXPECT_EQ(clipOf(angel), "ReadytoFly");
    EXPECT_EQ(clipOf(devil), "idle");

    bugs().scriptedLanding = {0, 2};
    finish(bugs().MoveBug(BugKinds::Both));
    runFor(3);
    EXPECT_EQ(cellOf(angel), cellAt(0, 2));
    EXPECT_EQ(angel->look()->position, Vec3(0));
    EXPECT_EQ(clipOf(angel), "idle");
    // The angel has flown and starts again from its interval of 2, while the devil has counted two
    // moves down from 5 to 3.
    EXPECT_EQ(angel->values.counter, 2);
    EXPECT_EQ(devil->values.counter, 3);
    EXPECT_TRUE(pieceAt(0, 0));
    expectSoundBoard();
}

TEST(Bugs, AllStayWhenBalloonsAreShortButCountAnew) {
    buildBoard("52 52 1", tag("negBugMove", "2"));
    // Both devils are due on the second move, but one balloon cannot take two. Neither moves, and
    // their counts return to 2.
    for (int move = 0; move < 2; ++move) finish(bugs().MoveBug(BugKinds::Devils));
    EXPECT_EQ(boardPicture(), "k18 k18 1");
    EXPECT_EQ(pieceAt(0, 0)->values.counter, 2);
}

TEST(Bugs, OneKilledInTheAirLeavesNothingBehind) {
    buildBoard("51 1", tag("posBugMove", "1"));
    const Ref<Piece> angel = pieceAt(0, 0);
    // Started but not run to its end, so that both hits fall while the flight is still under way.
    bugs().start(bugs().MoveBug(BugKinds::Angels));
    hit(angel);
    hit(angel);
    runFor(6);
    expectSoundBoard();
}

TEST(Bugs, HealAtTheEndOfAMoveWithoutAHit) {
    buildBoard("52 95");
    const Ref<Piece> devil = pieceAt(0, 0), spider = pieceAt(0, 1);
    hit(devil);
    hit(spider);
    // Both were hit in this move, so the first call heals neither. The second call comes with no
    // hit in between and heals them.
    bugs().healUnhit();
    runFor(2);
    EXPECT_EQ(devil->values.damage, 1);
    EXPECT_FALSE(devil->part("pip2").activeSelf());
    EXPECT_EQ(clipOf(spider), "Dizziness_Loop");

    bugs().healUnhit();
    runFor(1);
    EXPECT_EQ(devil->values.damage + spider->values.damage, 0);
    EXPECT_TRUE(devil->part("pip2").activeSelf());
    EXPECT_EQ(clipOf(spider), "Idol Spider");
}

TEST(Bugs, AFaceThatLaughsIsPutRightASecondLater) {
    buildBoard("52");
    const Ref<Object> look = pieceAt(0, 0)->look();
    look->child("body/laugh").show();
    look->child("body/mouth").hide();
    bugs().start(makeFaceNormal(look));
    // Looks at 0.9 s and again at 1.1 s, on either side of the one second delay.
    runFor(0.9f);
    EXPECT_TRUE(look->child("body/laugh").activeSelf());
    runFor(0.2f);
    EXPECT_FALSE(look->child("body/laugh").activeSelf());
    EXPECT_TRUE(look->child("body/mouth").activeSelf());
}

TEST(Spiders, HopAtTheirIntervalAndLaughBeforeEveryFourthHop) {
    // With an interval of 2, moves 2, 4 and 8 are the first, second and fourth hop; move 1 falls
    // between hops.
    const struct {
        int move;
        bool hops, laughs;
    } cases[] = {{1, false, false}, {2, true, false}, {4, true, false}, {8, true, true}};
    for (const auto& [move, hops, laughs] : cases) {
        buildBoard("1 2 95", tag("spiderBugMove", "2"));
        const Ref<Piece> spider = pieceAt(0, 2);
        // The move itself adds one, so the count is set one short of the move under test.
        spider->values.counter = move - 1;
        // Drops the sounds started so far, so that only this move's laugh is counted.
        audio::takeStarted();
        finish(spiders().MoveSpider());
        EXPECT_EQ(cellOf(spider) != cellAt(0, 2), hops) << move;
        EXPECT_EQ(std::ranges::count(audio::takeStarted(), "spiderLaugh1"), laughs) << move;
    }
}

TEST(Spiders, ObeyATutorialWhateverTheirCount) {
    buildBoard("1 2 3 95", tag("spiderBugMove", "9"));
    const Ref<Piece> spider = pieceAt(0, 3);
    // From the spider's cell to the target. The interval of 9 is far off, yet it hops on the first
    // move, laughs, and its count stays at 0.
    spiders().scriptedHop = {{0, 3}, {0, 0}};
    finish(spiders().MoveSpider());
    runFor(2);
    EXPECT_EQ(cellOf(spider), cellAt(0, 0));
    EXPECT_EQ(spider->values.counter, 0);
    EXPECT_THAT(audio::takeStarted(), Contains("spiderLaugh1"));
    EXPECT_FALSE(spiders().spiderLaugh);
    expectSoundBoard();
}

TEST(Jumpers, RestInGrassUntilTheMoveAfterItIsBlownAway) {
    buildBoard("1 84", tag("beetleMoveCount", "2"));
    const Ref<Piece> jumper = pieceAt(0, 1);
    const auto move = [] { finish(jumpers().MoveJumper()); };
    move();
    EXPECT_EQ(cellOf(jumper), cellAt(0, 1));
    move();
    EXPECT_EQ(cellOf(jumper), cellAt(0, 0));
    EXPECT_TRUE(jumper->part("grass").activeSelf());
    expectSoundBoard();

    // A move in the grass is not counted, and neither is the first one after the hit: the count
    // still stands at 2 and reaches 3 only with the move after that.
    move();
    hit(jumper);
    move();
    EXPECT_EQ(jumper->values.counter, 2);
    move();
    EXPECT_EQ(jumper->values.counter, 3);
}

TEST(Jumpers, OnlyTheFirstIsSentToTheScriptedCell) {
    // The second is bound for the scripted cell about every other time.
    for (int round = 0; round < 8; ++round) {
        buildBoard("1 2 84 84", tag("beetleMoveCount", "1"));
        jumpers().scriptedLanding = {0, 0};
        finish(jumpers().MoveJumper());
        // Two jumpers and two balloons: both cells must be taken, so the two never share the
        // scripted one.
        EXPECT_TRUE(cellAt(0, 0)->holds(PieceKind::Jumper));
        EXPECT_TRUE(cellAt(0, 1)->holds(PieceKind::Jumper));
        expectSoundBoard();
    }
}

TEST(BubbleFish, CoverThreeCellsAndThenStopCounting) {
    buildBoard("114 1 2 3", tag("bubbleFishMove", "1"));
    const Ref<Piece> fish = pieceAt(0, 0);
    for (int move = 0; move < 2; ++move) {
        // Called ahead of each move, as the fish's turn comes in two parts.
        bubbleFish().beforeMove();
        finish(bubbleFish().MoveBubbleFish());
        runFor(1);
    }
    // Two moves were made but one was counted: the fish covered its three cells in the first, and
    // a balloon now fills the cell it started from.
    EXPECT_EQ(fish->values.counter, 1);
    EXPECT_EQ(clipOf(fish), "Idle");
    EXPECT_TRUE(cellAt(0, 0)->holdsFreeBalloon());
    for (int column = 1; column < 4; ++column) {
        EXPECT_EQ(cellAt(0, column)->_BlockType, CellCode::Layer2);
        EXPECT_EQ(cellAt(0, column)->layerKind, LayerKind::Bubble);
    }
    expectSoundBoard();
}

}  // namespace
}  // namespace puffmere
