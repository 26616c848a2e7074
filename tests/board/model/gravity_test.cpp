#include "board/input_gate.h"
#include "board/model/cascade.h"
#include "board/model/teleports.h"
#include "board/move_state.h"
#include "board/objectives/moves.h"
#include "board/outcome.h"
#include "board/work_lists.h"
#include "support/board_fixture.h"
#include "support/drive.h"

namespace puffmere {
namespace {

void runCascade() {
    finish(cascade().CheckAllAffectedColumns(true, false));
    runFor(1);
    expectSoundBoard();
}

CellList emptyCells() {
    return grid().cellsWhere([](const BlockManager* cell) { return cell->isPlayable() && !cell->_Candy; });
}

TEST(Cascade, WaitsForTheBurstThenDropsRefillsAndEndsTheMoveOnce) {
    buildBoard("1 / ~ / 2:43 / 3:42");
    const Ref<Piece> upper = pieceAt(0, 0);
    const Ref<Piece> lower = pieceAt(2, 0);
    moveState().setVarBeforeMove();
    clearCells({{3, 0}});
    cascade().start(cascade().CheckAllAffectedColumns(true, false));
    runFor(0.45f);
    EXPECT_EQ(cellAt(3, 0)->_BlockType, CellCode::EmptyDoubleJelly);

    runFor(0.1f);
    EXPECT_EQ(pieceAt(3, 0), lower);
    EXPECT_EQ(pieceAt(2, 0), upper);
    EXPECT_THAT(boardPicture(), testing::EndsWith("/~/1:43/2:42"));
    EXPECT_EQ(moveState().continuesMatches, 1);

    ASSERT_TRUE(runUntil([] { return inputGate().canBeSwiped(); }));
    EXPECT_EQ(moves().made(), 1);
    expectSoundBoard();
}

TEST(Cascade, BetweenMovesCountsNoMove) {
    buildBoard("1 / 2");
    moveState().setVarBeforeMove();
    moveState().closeAction();
    clearCells({{1, 0}});
    runCascade();
    EXPECT_EQ(moves().made(), 0);
}

TEST(SideFill, TakesFromTheLeftUnlessThatPieceIsFixedOrWalledOff) {
    struct Case {
        std::string_view board;
        std::string walls;
        int fromColumn;
    };
    const std::string upper = wall({0, 1}, {0, 0}) + wall({0, 1}, {1, 1});
    const Case cases[] = {
        {"1 X 2 / 3 _ 4", "", 0},
        {"88 X 2 / 3 _ 4", "", 2},
        {"1 X 2 / 3 _ 4", wall({1, 0}, {1, 1}), 0},
        {"1 5 2 / 3 _ 4", upper, 0},
        {"1 X 2 / 3 _ 4", wall({1, 0}, {1, 1}) + wall({1, 0}, {0, 0}), 2},
        {"1 X 2 / 3 _ 4", wall({0, 0}, {0, 1}) + wall({1, 0}, {1, 1}), 2},
        // One wall set twice counts as two.
        {"1 X 2 / 3 _ 4", wall({0, 0}, {0, 1}) + wall({0, 1}, {0, 0}), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.walls);
        buildBoard(c.board, c.walls);
        const Ref<Piece> expected = pieceAt(0, c.fromColumn);
        work().affectedColumns.add(1);
        runCascade();
        EXPECT_EQ(pieceAt(1, 1), expected) << boardPicture();
        EXPECT_THAT(emptyCells(), testing::IsEmpty());
    }
}

TEST(SideFill, FillsEverythingWithinReachUnderARoof) {
    buildBoard(R"(. # # # #
                  _ _ _ _ _
                  _ _ _ _ _
                  _ _ _ _ _
                  _ _ _ _ _)");
    moveState().setVarBeforeMove();
    work().affectedColumns.add(0);
    cascade().start(cascade().CheckAllAffectedColumns(true, false));
    ASSERT_TRUE(runUntil([] { return inputGate().canBeSwiped(); }, 120));
    EXPECT_THAT(work().affectedBlock, testing::IsEmpty());
    for (const BlockManager* cell : grid().cells()) {
        EXPECT_EQ(bool(cell->_Candy), cell->_ColumnID <= cell->_RowID) << boardPicture();
    }
}

TEST(Teleports, CarryPiecesAndNewOnesAlongAChain) {
    buildBoard("1 ~ ~ / 2 3 4 / ~ 5 6", tag("teleportBlocks", "1_0;1_1;2_1;1_2"));
    const std::vector before{pieceAt(0, 0), pieceAt(1, 0), pieceAt(1, 1)};
    EXPECT_EQ(teleports().partnerOf(cellAt(1, 2)), cellAt(2, 1));
    clearCells({{2, 1}, {1, 2}, {2, 2}});
    cascade().start(cascade().CheckAllAffectedColumns(true, false));
    runFor(0.55f);
    EXPECT_EQ((std::vector{pieceAt(2, 1), pieceAt(1, 2), pieceAt(2, 2)}), before);
    EXPECT_THAT(emptyCells(), testing::IsEmpty());
    runFor(10);
    expectSoundBoard();
}

// Holes, stone, walls and teleports in any mixture: every cascade ends, and leaves each piece in its one cell.
TEST(Cascade, SettlesRandomBoards) {
    constexpr int size = 7;
    Random random(7);
    const auto anyCell = [&] { return CellPos{random.range(0, size - 1), random.range(0, size)}; };
    for (int round = 0; round < 25; ++round) {
        std::string picture;
        for (int index = 0; index < size * size; ++index) {
            static constexpr std::array odd{"~", "#", "X", "_", "_", "_", "88", "93", ".:41"};
            picture += random.chance(0.4f) ? random.pick(odd) : ".";
            picture += index % size == size - 1 ? "/" : " ";
        }
        std::string settings = round % 2 ? tag("teleportBlocks", "5_1;1_3;6_3;3_5") : "";
        for (int count = 0; count < 4; ++count) {
            const CellPos pos = anyCell();
            settings += wall(pos, pos + CellPos{1, 0});
        }
        SCOPED_TRACE(picture + settings);
        buildBoard(picture, settings);
        work().affectedColumns.add(0);
        runCascade();
    }
}

constexpr std::string_view fiveByFive = ". . . . . / . . . . . / . . . . . / . . . . . / . . . . .";

// Whatever a document's colours and pieces, a board comes to rest, and then the player has a move or the level ends.
TEST(Cascade, EveryBoardComesToRestWithAMoveOrAnEnd) {
    struct Case {
        std::string_view name;
        std::string document;
        int moves;  // to play once the board has first come to rest
        bool lost;
    };
    const Case cases[] = {
        {"five colours alike", boardText(fiveByFive, coloursText("30", {"-1,-1,-1,-1,-1"})), 3, false},
        {"three colours, one above the others", boardText(fiveByFive, coloursText("30", {"40,30,30"})), 3, false},
        {"a run of one colour from the top without end",
         boardText(fiveByFive, fromTopText("55", "1", "1", tag("Counter", "9999"))), 3, false},
        {"a later window without a colour of its own", boardText(fiveByFive, coloursText("1,30", {"-1,-1,-1,-1", "0"})),
         3, false},
        {"no colour with three balloons", boardText("1 2 / 3 4"), 0, true},
        {"three of a colour and no room for a line", boardText("1 1 / 1 11"), 0, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        openLevel(each.document);
        if (each.moves > 0) {
            const Json played = drive(fmt::format("autoplay {}", each.moves));
            EXPECT_EQ(played["moves"], each.moves);
            EXPECT_EQ(played["outcome"], "playing");
        }
        EXPECT_EQ(outcome().levelFailedCase == LevelFailedCase::NoShuffle, each.lost);
    }
}

// On every window that the reader takes, a move's cascade ends within seconds: some seconds into a cascade, new
// balloons take colours that complete no line, checked once every column has settled, and what is left is the old
// balloons lining up as they fall. Three or four colours went on for 23 to 48 s, and one colour far above two others
// for 40 s and more.
TEST(Cascade, EveryMoveComesToRestWithinSecondsOnAnyWindowTheReaderTakes) {
    std::string nineByNine;
    for (int row = 0; row < 9; ++row) nineByNine += std::string(row ? "/" : "") + ". . . . . . . . .";
    struct Case {
        std::string_view weights;
        double longest;  // seconds of the longest move, from the swap to the board's taking input again
    };
    for (const auto& [weights, longest] :
         {Case{"34,33,33", 30}, Case{"40,30,30", 30}, Case{"90,5,5", 30}, Case{"80,10,10", 30}, Case{"50,17,17,16", 20},
          Case{"-1,-1,-1,-1", 18}, Case{"-1,-1,-1,-1,-1,-1,-1", 10}}) {
        for (int seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(fmt::format("{}, seed {}", weights, seed));
            drive(fmt::format("seed {}", seed));
            const double opened = Time::now();
            openLevel(boardText(nineByNine, coloursText("30", {weights})));
            EXPECT_LT(Time::now() - opened, 6) << "the intro, and no cascade";
            for (int move = 0; move < 15; ++move) {
                const Json played = drive("autoplay 1");
                ASSERT_EQ(played["outcome"], "playing");
                EXPECT_LT(played["seconds"].get<double>(), longest) << "move " << move + 1;
            }
        }
    }
}

// With the fewest colours that a level may let fall, three, the board waits for the player after every move until the
// 25 moves run out, however long their balloons keep matching as they land.
TEST(Cascade, ThreeFallingColoursArePlayedToTheLevelsEnd) {
    std::string nineByNine;
    for (int row = 0; row < 9; ++row) nineByNine += std::string(row ? "/" : "") + ". . . . . . . . .";
    for (const std::string_view weights : {"-1,-1,-1", "0,0,0,34,33,33"}) {
        SCOPED_TRACE(weights);
        openLevel(boardText(nineByNine, coloursText("30", {weights})));
        Json played = drive("autoplay 24");
        EXPECT_EQ(played["outcome"], "playing");
        EXPECT_EQ(played["moves"], 24) << "each of them waited for";
        played = drive("autoplay");
        EXPECT_EQ(played["outcome"], "lost") << "the score is out of reach";
        EXPECT_EQ(played["moves"], 1);
    }
}
}  // namespace
}  // namespace puffmere
