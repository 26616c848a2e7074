/*
 * Checks the search for possible moves and the hint that shows one of them to an idle player.
 * bestMoves turns the finder's choice into short names, so that small boards can be compared with
 * expected moves. Random boards are checked against the matcher itself, and the hint tests step
 * through time to see the pulse, the rest, the shuffle and the tapping hand.
 */
#include "board/matching/hint.h"
#include "core/profile.h"

#include "board/input_gate.h"
#include "board/matching/move_finder.h"
#include "board/matching/runs.h"
#include "board/model/shuffle.h"
#include "core/constants.h"
#include "matching_fixture.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

// "0_1>1_1" for a swap and "0_1" for a tap.
std::vector<std::string> bestMoves() {
    std::vector<std::string> names;
    // A move without a second block is a tap, so only the first name is written.
    for (const MatchMaker& move : FindNextMovable())
        names.push_back(move.CurrentBlock->_Block->name +
                        (move.SwapingBlock ? ">" + move.SwapingBlock->_Block->name : ""));
    return names;
}

TEST(MoveFinder, PrefersSpecialsThenTheLargestShape) {
    // The first boards offer several moves, and the better kind must win. A pair of specials beats
    // both a tap on the stripe and the line of 5s below, and a tap on a wrapper beats a line of
    // three. Covered pieces may complete a line but cannot move themselves: "1:41 1:16 2 1" has a
    // move and "1 1 2 1:41" has none.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"1| 2 3* 4-/5 5 6 5", {"0_2>0_3"}},
        {"1| 9 8 2", {"0_2>0_3"}},
        {"2 2 3 2/4 5 6 1*", {"1_3"}},
        {"1 1 2 1 1/3 4 1 5 6", {"1_2>0_2"}},
        {"3 4 1 5/1 1 2 6/4 5 1 7/5 6 1 3", {"0_2>1_2"}},
        {"1 1 2 1/3 4 1 5", {"1_2>0_2"}},
        {"1:41 1:16 2 1", {"0_3>0_2"}},
        {"1 1 2 1:41", {}},
        {"1 1 35 1", {}},
        {"1|:41 2 3", {}},
        // A rainbow combines with nothing, so these would be swapped back for ever.
        {"10 8 10", {}},
    };
    for (const auto& [board, moves] : cases) {
        buildBoard(board);
        EXPECT_EQ(bestMoves(), moves) << board;
    }

    buildBoard("1 2 3");
    pieceAt(0, 1)->become(PieceKind::Cross);
    EXPECT_THAT(bestMoves(), ElementsAre("0_1"));
}

TEST(MoveFinder, AgreesWithTheMatcherOnRandomBoards) {
    for (int round = 0; round < 20; ++round) {
        buildBoard(". . . . . ./. . . . . ./. . . . . ./. . . . . ./. . . . . .");
        std::set<std::pair<BlockManager*, BlockManager*>> matching, found;
        for (BlockManager* from : grid().cells()) {
            // Each pair of neighbours is tried in both directions, because only the lines through
            // the piece that lands in `to` are asked for.
            for (BlockManager* to : from->_AdjacentBlocks) {
                const Ref<Piece> moved = from->release();
                const Ref<Piece> displaced = std::exchange(to->_Candy, moved);
                if (!GetAllMatchedAdjacentCandys(to).empty()) matching.emplace(from, to);
                // The two cells are put back before the next pair, so that every trial starts from
                // the same board.
                to->_Candy = displaced;
                from->receive(moved);
            }
        }
        for (const MatchMaker& move : findLineMoves().NormalMatchProbability)
            found.emplace(move.CurrentBlock, move.SwapingBlock);
        EXPECT_EQ(found, matching) << boardPicture();
    }
}

TEST(MoveFinder, NeitherMovesNorDealsThroughAWall) {
    // Without the wall, the 1 in column 3 could move to column 2 and complete the line.
    buildBoard("1 1 2 1", wallText({0, 2}, {0, 3}));
    EXPECT_THAT(bestMoves(), IsEmpty());
    // The piece at (0, 0) can step to (0, 1) and join the two at (0, 2) and (0, 3), so no move
    // crosses the wall. Without (0, 1) among the cells there is no room for that step, and nothing
    // is found.
    EXPECT_THAT(findBlockPlace({cellAt(0, 3), cellAt(0, 2), cellAt(0, 1), cellAt(0, 0)}),
                ElementsAre(cellAt(0, 0), cellAt(0, 2), cellAt(0, 3)));
    EXPECT_THAT(findBlockPlace({cellAt(0, 0), cellAt(0, 2), cellAt(0, 3)}), IsEmpty());
}

TEST(Hint, PulsesTheLineAfterThreeSecondsRestsAndStopsWithTheInput) {
    buildBoard("1 1 2 1");
    inputGate().EnableGameInput();
    hint().StartHint();
    // The looks come at 2.9, 3.4, 8.4 and 11.4 seconds: before the pulse, during it, in the rest
    // and in the next pulse.
    runFor(2.9f);
    EXPECT_THAT(hint().highlighted(), IsEmpty());
    runFor(0.5f);
    EXPECT_THAT(hint().highlighted(), UnorderedElementsAre(pieceAt(0, 0), pieceAt(0, 1), pieceAt(0, 3)));
    runFor(5);
    EXPECT_THAT(hint().highlighted(), IsEmpty());
    runFor(3);
    EXPECT_GT(pieceAt(0, 0)->object().scale.x, 1);

    inputGate().DisableGameInput();
    runFor(4);
    // Closing the input also brings a piece caught in mid-pulse back to its own size.
    EXPECT_EQ(pieceAt(0, 0)->object().scale.x, 1);
}

TEST(Hint, ShufflesABoardWithoutAMoveAtOnce) {
    // The plain four by four field has no line and no move, so the hint has nothing to show.
    buildBoard(fieldWith({}, 4));
    inputGate().EnableGameInput();
    hint().StartHint();
    runFrames(2);
    EXPECT_TRUE(boardShuffle().isShuffling());
    settle();
    EXPECT_FALSE(FindNextMovable().empty());
}

TEST(Hint, ShowsTheTappingHandOnlyOnce) {
    buildBoard("1| 2 3");
    // The level number is set after the board is built and before the hint starts. The stripe is
    // the board's one move, so the hint is for a tap.
    session().LevelNo = 3;
    for (const bool shown : {true, false}) {
        hint().StartHint();
        EXPECT_EQ(static_cast<bool>(Object::findActive("handForTapPower")), shown);
        hint().StopHint();
        runFrames(1);
    }
}

}  // namespace
}  // namespace puffmere
