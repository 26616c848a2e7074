/*
 * Fires the powers at small boards and checks which cells they hit, what they score and what they
 * cost. Most tests open a picture of a board, let usePower stock, press and aim one power, and
 * then read the settled grid and the counters. The starting 25 moves serve as the measure that a
 * power costs none. The last tests run TriggerAllPower directly, which sets off the specials
 * already on the board.
 */
#include "board/powers/power_hits.h"

#include "board/game_play.h"
#include "board/input_gate.h"
#include "board/objectives/boss_health.h"
#include "board/objectives/objectives.h"
#include "board/outcome.h"
#include "board/powers/targets.h"
#include "board/powers/trigger.h"
#include "powers_fixture.h"
#include "save/player_counters.h"

namespace puffmere {
namespace {

using enum GameRewardType;

// Stone shows exactly where a blast has been, since nothing falls. The bottom row holds a move.
constexpr std::string_view stoneField = R"(X X X X X X X
                                           X X X X X X X
                                           X X X X X X X
                                           X X X X X X X
                                           X X X X X X X
                                           # # # # # # #
                                           1 1 2 1 # # #)";

// Draws the five stone rows, '.' where EmptyStone4 is untouched and 'x' where the type has
// changed. The gap row and the bottom row are left out.
std::string crackedStone() {
    std::string picture;
    for (int row = 0; row < 5; ++row) {
        for (const BlockManager* cell : grid().row(row))
            picture += cell->_BlockType == CellCode::EmptyStone4 ? '.' : 'x';
        picture += '/';
    }
    return picture;
}

TEST(PowerTargets, EachPowerTakesItsOwnCells) {
    buildBoard("1 10 10:14 X 0:2/~ _ 1:41 0:50 35");
    // Gives one character for each cell in reading order, 'x' for accepted. The third one of the
    // scissors' string is the rainbow in stone, which they take although they refuse the bare one
    // beside it.
    const auto accepted = [](GameRewardType power) {
        std::string cells;
        for (const BlockManager* cell : grid().cells()) cells += acceptsTarget(power, *cell) ? 'x' : '.';
        return cells;
    };
    // A balloon, a rainbow bare and in stone, stone, a jam pot, a gap, an empty cell, wire, a cloud, a lock.
    EXPECT_EQ(accepted(Scissor), "x.xx...xxx");
    EXPECT_EQ(accepted(Swap), "xx........");
    EXPECT_EQ(accepted(Wrap), "xxxxx.xxxx");
}

TEST(Powers, TheBombTakesFiveByFiveAndGivesTheInputBackThoughNothingFalls) {
    openBoard(stoneField);
    usePower(Wrap, {{5, 4}, {1, 4}});  // the gap is refused
    // Around row 1, column 4 the square spans rows -1 to 3 and columns 2 to 6. The row above the
    // board is cut off, which leaves four rows of five.
    EXPECT_EQ(crackedStone(), "..xxxxx/..xxxxx/..xxxxx/..xxxxx/......./");
    EXPECT_EQ(moves().moveCounter, 25);
    // The click on the gap is not counted as a use; the power kept waiting for a target it
    // accepts.
    EXPECT_EQ(PlayerCounters::GetUsedPowerCount(Wrap), 1);
}

TEST(Powers, ThePlusTakesARowAndAColumn) {
    openBoard(stoneField);
    usePower(Pluspower, {{2, 5}});
    EXPECT_EQ(crackedStone(), ".....x./.....x./xxxxxxx/.....x./.....x./");
    // Selecting the plus raises the multiplier to 2, and it must be back at 1 when the power is
    // over.
    EXPECT_EQ(score().specialScoreMultiplier, 1);
}

TEST(Powers, NoneCostsAMoveButTheNextSwapDoes) {
    for (const GameRewardType power : {Scissor, Wrap, Pluspower}) {
        SCOPED_TRACE(rewardName(power));
        openBoard("1 2 3 4 5 # 1 / 3 4 5 6 7 # 1 / 5 6 7 1 2 # 2 / # # # # # # 1 / # # # # # # 3 / 1 2 # # # # #");
        const int before = score().levelScore;
        // The plus is aimed at row 5, where column 6 is a gap. From row 1 it would reach column 6
        // and spoil the match kept there for the swipe.
        usePower(power, {{power == Pluspower ? 5 : 1, 1}});
        EXPECT_GT(score().levelScore, before);
        EXPECT_EQ(moves().moveCounter, 25);
        // Column 6 reads 1 1 2 1 3 from the top, so exchanging its third and fourth pieces lines
        // up three 1s and the swipe is a valid move.
        swipe(2, 6, 3, 6);
        settle();
        EXPECT_EQ(moves().moveCounter, 24);
    }
}

TEST(Powers, TheSwapExchangesDistantPiecesAndCannotBeTakenBackAfterOnePick) {
    openBoard(calmBoard);
    const Ref<Piece> first = pieceAt(0, 0), second = pieceAt(3, 5);
    setStock(Swap, 1);
    pressPower(Swap);
    click(0, 0);
    // Neither a second click on the same piece nor the button undoes the first pick, and no use is
    // counted yet.
    click(0, 0);
    pressPower(Swap);
    EXPECT_EQ(powers().selected(), Swap);
    EXPECT_EQ(PlayerCounters::GetUsedPowerCount(Swap), 0);

    click(3, 5);
    waitForPowerToEnd();
    // The references are to the pieces themselves, so the two have really changed places and not
    // just taken on each other's colour.
    EXPECT_EQ(pieceAt(0, 0), second);
    EXPECT_EQ(pieceAt(3, 5), first);
    EXPECT_EQ(first->object().scale, Vec2(1));
    EXPECT_EQ(first->object().position.z, 0);
    EXPECT_EQ(stock(Swap), 0);
    EXPECT_EQ(moves().moveCounter, 25);
}

TEST(Powers, AMatchMadeByTheSwapFallsIntoPlace) {
    openBoard(calmBoard);
    // The 1 from the corner replaces the 2 in the bottom row's 1 1 2 1 and makes four in a line.
    usePower(Swap, {{0, 0}, {6, 2}});
    EXPECT_GT(score().levelScore, 0);
    EXPECT_EQ(score().specialScoreMultiplier, 1);
    EXPECT_EQ(moves().moveCounter, 25);
}

TEST(Powers, TheHammerTearsAGiftOpenAndHitsItsCell) {
    // With a MultiMatch of 20 the score has to stand exactly at the largest int, which means it
    // stops there instead of overflowing into a negative number.
    for (const auto& [count, least] : {std::pair{"3", 12000}, std::pair{"20", std::numeric_limits<int>::max()}}) {
        openBoard("28:42 # 2 2 3 2", tag("MultiMatch", count) + ordersText("20,1", "2,99"));
        usePower(Scissor, {{0, 0}});
        EXPECT_GE(score().levelScore, least);
        EXPECT_EQ(objectives().counted(OrderId::Gift), 1);
        EXPECT_TRUE(cellAt(0, 0)->holds(kinds::triggered));
        EXPECT_TRUE(pieceAt(0, 0)->values.fromGiftTear);
        EXPECT_EQ(cellAt(0, 0)->_BlockType, CellCode::Jelly);
    }
}

// Its blow lands as a match beside the piece would, and only once.
TEST(Powers, TheHammerGivesWhatAMatchBesideWouldGive) {
    const struct {
        const char* piece;
        PieceKind after;
        int points;
    } cases[] = {
        {"91", PieceKind::BalloonEater, 300},
        {"86", PieceKind::Plane, 250},
        {"88", PieceKind::OpenLocker, 150},
        {"20", PieceKind::Mine, 150},
    };
    for (const auto& [piece, after, points] : cases) {
        SCOPED_TRACE(piece);
        openBoard(fmt::format("{}:46 # 2 2 3 2", piece));
        const int before = score().levelScore;
        usePower(Scissor, {{0, 0}});
        // The 25 is the same in all four cases. For the first piece the sum is 300 + 25 = 325, and
        // a blow that landed twice would show up here.
        EXPECT_EQ(score().levelScore - before, points + 25);
        ASSERT_TRUE(pieceAt(0, 0));
        EXPECT_EQ(pieceAt(0, 0)->kind, after);
    }
}

TEST(Powers, ADirectHitCountsDownOnceAndOpensAtZero) {
    struct Case {
        std::string piece, counterTag;
        PieceKind kind;
        GameRewardType power;
    };
    for (const Case& hit :
         {Case{"35", "LockCounter", PieceKind::Lock, Scissor}, Case{"35", "LockCounter", PieceKind::Lock, Wrap},
          Case{"136", "powerChargerCounters", PieceKind::PowerCharger, Scissor}}) {
        SCOPED_TRACE(hit.counterTag + std::string(rewardName(hit.power)));
        openBoard(hit.piece + " # # 2 2 3 2", tag(hit.counterTag, "2"));
        usePower(hit.power, {{0, 0}});
        ASSERT_TRUE(cellAt(0, 0)->holds(hit.kind));
        // One use takes both values from 2 to 1 together; the next one takes the last count and
        // the piece is gone.
        EXPECT_EQ(pieceAt(0, 0)->values.counter, 1);
        EXPECT_EQ(pieceAt(0, 0)->values.shown, 1);
        usePower(hit.power, {{0, 0}});
        EXPECT_FALSE(cellAt(0, 0)->holds(hit.kind));
    }
}

TEST(Powers, TheScissorsCutAGiftOpenAndGiveTheInputBack) {
    openBoard("28 # 2 2 3 2");
    cutGiftOpen(cellAt(0, 0));
    // This looks in while the gift is still opening, when the input has to be closed, before
    // settle waits for the end.
    runFor(0.2f);
    EXPECT_FALSE(inputGate().canBeSwiped());
    settle();
    EXPECT_TRUE(cellAt(0, 0)->holds(kinds::triggered));
}

TEST(Powers, ADartTakesFourPercentOfTheBoss) {
    openBoard(calmBoard, bossSettings + tag("bossHealth", "130"));
    const int health = bossHealth().bossHealthCounter;
    // There is no target to click, as the dart goes off on the press alone.
    usePower(Dartpower, {});
    // Four percent of 130 is 5.2, of which 5 whole points are taken.
    EXPECT_EQ(bossHealth().bossHealthCounter, health - 5);
    EXPECT_EQ(stock(Dartpower), 0);
    EXPECT_EQ(moves().moveCounter, 25);
}

TEST(TriggerAll, FiresEverySpecialButTheRainbow) {
    for (const bool storm : {false, true}) {
        // The rainbow stands in the far corner behind gaps, and no special shares its row or
        // column. No blast reaches it, so it would vanish only if TriggerAllPower set it off
        // itself.
        openBoard("1| 2 3 # # / 3 4*:41 5 # # / 5 6 7- # # / # # # # # / # # # # 10");
        finish(TriggerAllPower(storm));
        settle();
        EXPECT_FALSE(isPowerFound());
        EXPECT_TRUE(cellAt(4, 4)->holds(PieceKind::Rainbow));
        EXPECT_FALSE(Object::findActive("Storm"));
        EXPECT_EQ(moves().moveCounter, 25);
    }
}

TEST(TriggerAll, GathersItsStormBeforeTheFirstBlastAndTakesItDownAfterTheLast) {
    openBoard("1| 2 3 / 3 4 5 / 5 6 7");
    // The handle lets the test look in while the routine runs, where finish in the test above
    // takes it straight to its end.
    const RoutineHandle run = gamePlay().start(TriggerAllPower(true));
    runFor(0.5f);
    const Ref<Object> storm = Object::findActive("Storm");
    ASSERT_TRUE(storm);
    // The three lone clouds start growing a quarter of a second after the three that ride together.
    EXPECT_GT(storm->child("cloudParent").scale.x, storm->child("cloud11").scale.x);
    EXPECT_FALSE(storm->child("thunder").activeSelf());
    EXPECT_TRUE(isPowerFound());

    runFor(0.6f);
    EXPECT_TRUE(storm->child("thunder").activeSelf());
    ASSERT_TRUE(runUntil([&] { return !run.running(); }, 20));
    // The reference turns false once its object is destroyed.
    EXPECT_FALSE(storm);
    EXPECT_FALSE(isPowerFound());
}

}  // namespace
}  // namespace puffmere
