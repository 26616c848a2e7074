// Robots, bags, frogs and eaters.
#include "board/creatures/candy_bags.h"
#include "board/creatures/robots.h"
#include "board/creatures/walkers.h"
#include "board/input_gate.h"
#include "board/model/cascade.h"
#include "board/model/piece_lists.h"
#include "board/objectives/score.h"
#include "board/outcome.h"
#include "board/work_lists.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

// One row of a table: the picture before, the picture expected after one turn, and level settings
// where the case needs them.
struct Turn {
    std::string before;
    std::string after;
    std::string settings = {};
};

// The routine is made only after the board is built, so it works on the board of its own case. A
// plain function pointer takes lambdas that capture nothing. The extra second lets movement end
// before the picture is compared.
void expectTurns(const std::vector<Turn>& turns, Routine (*play)()) {
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.before);
        buildBoard(turn.before, turn.settings);
        finish(play());
        runFor(1);
        EXPECT_EQ(boardPicture(), turn.after);
        expectSoundBoard();
    }
}

// Looks the cell up from the piece, so a test can follow one piece after it has changed cells.
CellPos placeOf(const Ref<Piece>& piece) { return grid().GetBlockFromCandy(piece)->pos(); }

TEST(Robots, TradePlacesWithTheNextPieceThatMakesWay) {
    const std::string firstWalksUp = tag("onBoardReverseIds", "1");
    const std::string teleport = tag("teleportBlocks", "0_0;1_1");
    // In the first case the 3 rises past both robots and each of them drops one row. In the third
    // the robot passes the gap and the 84, which stay put, and trades with the 2 in the last row.
    // Wire or a wall below leaves it standing. With the teleport it trades across to (1,1), and a
    // robot walking up uses the same link backwards.
    expectTurns(
        {
            {"115/116/3/4", "3/k34/k34/4"},
            {"2/3/115", "2/k34/3", firstWalksUp},
            {"115/~/84/2", "2/~/k41/k34"},
            {"115/35/2", "k34/k15/2"},
            {"115/2:41/3", "k34/2:41/3"},
            {"115/2", "k34/2", wall({0, 0}, {1, 0})},
            {"115 #/2 3", "3 #/2 k34", teleport},
            {"115 #/2 84", "2 #/k34 k41", teleport},
            {"3 #/2 115", "k34 #/2 3", teleport + firstWalksUp},
        },
        [] { return robots().MoveMovingObject(); });
}

TEST(Robots, EscapeOnlyFromTheirOwnSaucer) {
    // In turn, the robot is not at the bottom, walks the other way, stands in column 0 while the
    // exit is in column 1, or has a teleport to take instead.
    const std::pair<std::string, std::string> safe[] = {
        {"115/2", ""},
        {"2/115", tag("onBoardReverseIds", "1")},
        {"2 3/115 4", tag("movingObjBottomExitCol", "1")},
        {"2 3/115 4", tag("teleportBlocks", "1_0;0_1")},
    };
    for (const auto& [picture, settings] : safe) {
        buildBoard(picture, settings);
        finish(robots().checkForMovingObject());
        EXPECT_FALSE(outcome().gameOver) << settings;
    }

    buildBoard("2 3/115 116");
    const Ref<Piece> second = pieceAt(1, 1);
    finish(robots().checkForMovingObject());
    EXPECT_TRUE(outcome().gameOver);
    EXPECT_EQ(outcome().levelFailedCase, LevelFailedCase::RobotEscaped);
    // Both robots stood in the bottom row, but one call lets a single one out and the second stays
    // listed.
    EXPECT_THAT(pieceLists().movingDownObjectList, testing::ElementsAre(second));
}

TEST(Robots, CannotLoseALevelThatIsWon) {
    buildBoard("2/115");
    outcome().gameComplete = true;
    finish(robots().checkForMovingObject());
    EXPECT_FALSE(outcome().gameOver);
}

TEST(CandyBags, SinkStraightBeforeAnySinksDiagonally) {
    // In the fourth case the right-hand bag is blocked by the 84 and could slip to (1,0). The
    // left-hand bag sinks straight into that cell first, so the other stays. The wall in the third
    // case shuts the way down, and there the bag does trade diagonally with the 4.
    expectTurns(
        {
            {"98/99/3", "3/k29/k29"},
            {"98/115", "k29/k34"},
            {"98 2/3 4", "4 2/3 k29", wall({0, 0}, {1, 0})},
            {"98 99/3 84", "3 k29/k29 k41"},
            {"98 #/2 3", "3 #/2 k29", tag("teleportBlocks", "0_0;1_1")},
        },
        [] { return candyBags().MoveCandyBag(); });
}

TEST(CandyBags, ThePieceThatTakesThePlaceOfOneOverAHoleFalls) {
    buildBoard("# #/98 #/_ 2");
    work().checkColumns = false;  // as after an earlier settling in the same move
    finish(candyBags().MoveCandyBag());
    // The bag trades diagonally with the 2, which lands at (1,0) above the empty cell and then
    // drops to (2,0).
    EXPECT_EQ(boardPicture(), "# #/_ #/2 k29");
}

TEST(CandyBags, LeaveAtTheBottomAndComeBackToSitOutATurn) {
    openBoard("1 1 2 3/2 3 1 4/4 5 6 102");
    // The swipe puts the third 1 into row 0. The move that follows takes the bag out of the bottom
    // row.
    swipe(1, 2, 0, 2);
    settle();
    EXPECT_TRUE(pieceLists().candyBagList.empty());

    clearCells({{0, 0}});
    finish(settleBoard());
    ASSERT_EQ(pieceLists().candyBagList.size(), 1u);
    const Ref<Piece> bag = pieceLists().candyBagList.front();
    EXPECT_EQ(bag->colour, Colour::Green);
    finish(candyBags().MoveCandyBag());
    // The first turn after its return leaves the bag in the top row, and the second takes it one
    // row down.
    EXPECT_EQ(placeOf(bag).row, 0);
    finish(candyBags().MoveCandyBag());
    EXPECT_EQ(placeOf(bag).row, 1);
}

constexpr int left = 3, right = 4;

TEST(Frogs, EatStraightOnAndNeverTurnBack) {
    buildBoard("12 2| 3");
    const Ref<Piece> frog = pieceAt(0, 0);
    frog->values.direction = right;
    // The third walk finds the board's edge ahead. The only way left is back, so the frog stays in
    // column 2.
    for (const int column : {1, 2, 2}) {
        finish(walkers().MoveRock());
        EXPECT_EQ(placeOf(frog), (CellPos{0, column}));
    }
    // Eating earns nothing, not even for the striped piece.
    EXPECT_EQ(score().levelScore, 0);
    EXPECT_FALSE(inputGate().canBeSwiped());
    runFor(1);
    expectSoundBoard();
}

TEST(Frogs, TheFirstTakesACellThatTwoWant) {
    buildBoard("12 2 12 3");
    const Ref<Piece> first = pieceAt(0, 0), second = pieceAt(0, 2);
    first->values.direction = right;
    second->values.direction = left;
    // Both frogs face column 1. The first takes it, and the second waits in column 2 instead of
    // turning towards the 3.
    finish(walkers().MoveRock());
    EXPECT_EQ(placeOf(first).column, 1);
    EXPECT_EQ(placeOf(second).column, 2);
}

TEST(Eaters, HeadForSpecialsBeforeRocks) {
    // In the first case the eater leaves the rock beside it and heads right for the striped piece
    // three cells away. In the second the nearer rock on the left wins, although the eater faces
    // right. With neither on the board it goes straight on.
    const std::pair<std::string, int> cases[] = {{"11 91 2 3 4|", 2}, {"11 91 2 3 11", 0}, {"1 91 2 3 4", 2}};
    for (const auto& [picture, column] : cases) {
        buildBoard(picture);
        const Ref<Piece> eater = pieceAt(0, 1);
        eater->values.direction = right;
        finish(walkers().MoveMonster());
        EXPECT_EQ(placeOf(eater).column, column) << picture;
        EXPECT_FALSE(inputGate().canBeSwiped());
    }
}

}  // namespace
}  // namespace puffmere
