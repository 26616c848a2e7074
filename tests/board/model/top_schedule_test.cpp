#include "board/model/top_schedule.h"

#include "board/model/cascade.h"
#include "board/model/piece_pool.h"
#include "board/model/refill.h"
#include "board/move_state.h"
#include "board/objectives/moves.h"
#include "board/work_lists.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "support/board_fixture.h"
#include "support/game.h"

namespace puffmere {
namespace {

using enum PieceKind;
using testing::ElementsAre;

Ref<Piece> arrival(int row = 0, int column = 0) {
    piecePool().RecycleThisCandy(cellAt(row, column)->release());
    AddNewCandy({cellAt(row, column)});
    topSchedule().landArrivals();
    return pieceAt(row, column);
}

void nextMove() {
    moveState().closeAction();
    moves().reduceMoveCounter();
    topSchedule().queueDueEntries();
}

// The moves, of the first twelve, during which something other than a balloon arrives.
std::vector<int> movesWithArrival() {
    std::vector<int> found;
    topSchedule().queueDueEntries();
    for (int move = 1; move <= 12; ++move, nextMove()) {
        if (arrival()->kind != Plain) found.push_back(move);
    }
    return found;
}

TEST(TopSchedule, DeliversByInterval) {
    buildBoard("1", fromTopText("5", "2", "3"));
    EXPECT_THAT(movesWithArrival(), ElementsAre(3, 6));
    buildBoard("1", fromTopText("3", "9", "2/5"));
    EXPECT_THAT(movesWithArrival(), ElementsAre(2, 5, 10));
    buildBoard("1", fromTopText("3,1", "9,9", "0,100"));
    EXPECT_THAT(movesWithArrival(), testing::IsEmpty());
}

TEST(TopSchedule, AKindArrivesOnceAMoveWithItsCounters) {
    buildBoard("1", fromTopText("14,14", "9,9", "1,1", tag("Counter", "8/100,3")));
    topSchedule().queueDueEntries();
    EXPECT_EQ(arrival()->values.counter, 8);
    EXPECT_EQ(arrival()->kind, Plain);
    for (int move = 0; move < 2; ++move) {
        nextMove();
        EXPECT_EQ(arrival()->values.counter, 100);
    }
}

// More entries due than pieces that enter: each waits in turn, also through a move in which nothing enters, and comes
// with a later piece until its count is used up.
TEST(TopSchedule, DueEntriesWaitInTurnForThePiecesThatEnter) {
    buildBoard("1", fromTopText("5,8,10", "2,2,2", "1,1,1"));
    topSchedule().queueDueEntries();
    std::vector<PieceKind> arrived;
    for (int move = 1; move <= 8; ++move, nextMove()) {
        if (move != 2) arrived.push_back(arrival()->kind);
    }
    EXPECT_THAT(arrived,
                ElementsAre(StripeHorizontal, TimerBomb, ExtraMoves, StripeHorizontal, TimerBomb, ExtraMoves, Plain));
}

// Two entries due in one move both arrive, whichever comes first, and stay to be seen: neither bursts in the cascade
// that brings it. Each of the three falling colours would complete a line in either cell that opens: (3, 2), whose
// pairs stand beside and below it, and (2, 6), whose pair on the right falls in after its own column has settled.
TEST(TopSchedule, EntriesDueTogetherAllArriveInSight) {
    constexpr std::string_view twoOpenings = R"(6 4 ~ 4 5 6 ~ 7 6
                                                7 5 ~ 4 4 5 ~ 3 3
                                                5 7 ~ 7 1 1 7 5 6
                                                1 1 6 2 2 6 2 5 5
                                                7 6 3 5 6 5 2 7 7
                                                5 4 3 4 7 7 6 5 7)";
    const std::pair<std::string_view, std::array<PieceKind, 2>> cases[] = {
        {"47,8", {CounterObject, TimerBomb}},
        {"8,47", {TimerBomb, CounterObject}},
        {"8,5", {TimerBomb, StripeHorizontal}},
        {"5,8", {StripeHorizontal, TimerBomb}},
    };
    for (const auto& [ids, kinds] : cases) {
        SCOPED_TRACE(ids);
        buildBoard(twoOpenings, coloursText("30", {"34,33,33"}) + fromTopText(ids, "1,1", "1,1", tag("Counter", "5")));
        topSchedule().queueDueEntries();
        moveState().setVarBeforeMove();
        clearCells({{3, 2}, {2, 6}, {2, 7}, {2, 8}});
        finish(cascade().CheckAllAffectedColumns(true, false));
        EXPECT_EQ(pieceAt(3, 2)->kind, kinds[0]) << boardPicture();
        EXPECT_EQ(pieceAt(2, 6)->kind, kinds[1]) << boardPicture();
        expectSoundBoard();
    }
}

long countOnBoard(PieceKind kind) {
    return std::ranges::count_if(grid().cells(), [kind](const BlockManager* cell) { return cell->holds(kind); });
}

std::string replaced(std::string_view picture, std::string_view with) {
    std::string text(picture);
    for (std::size_t at; (at = text.find('P')) != std::string::npos;) text.replace(at, 1, with);
    return text;
}

// What the level sends lands where the cascade that brings it leaves it be, whichever of two entries comes first.
// The pool gives colours 1 to 3 only. On the first board the top three cells of column 2 open, and a piece whose
// colour or kind the level fixes would complete a line with the pair P beside the lower two. On the second, two cells
// open below the piece P, which falls into a line of 7s that bursts beside the lower new piece; as a vertical stripe
// it fires along the column.
TEST(TopSchedule, WhatTheLevelSendsLandsWhereTheCascadeLeavesItBe) {
    constexpr std::string_view pairsBeside = R"(4 5 1 4 5 6 5
                                                P P 2 5 6 4 6
                                                P P 3 6 4 5 4
                                                5 6 4 5 6 4 5
                                                6 4 5 6 4 5 6
                                                4 5 6 4 5 6 4)";
    constexpr std::string_view lineBeside = R"(4 5 P 4 5 6 5
                                               5 7 6 5 6 4 6
                                               6 7 1 7 4 5 4
                                               5 6 2 5 6 4 5
                                               6 4 5 6 4 5 6
                                               4 5 6 4 5 6 4)";
    struct Case {
        std::string_view board;
        std::string_view partner;  // in place of P
        std::string_view sent;     // the id sent with a counter object
        PieceKind kind;
        std::vector<CellPos> opened;
    };
    const std::vector<CellPos> lowerThree{{0, 2}, {1, 2}, {2, 2}};
    const std::vector<CellPos> middleTwo{{2, 2}, {3, 2}};
    const Case cases[] = {
        {pairsBeside, "7", "32", Key, lowerThree},     {pairsBeside, "7", "68", Mystery, lowerThree},
        {pairsBeside, "11", "3", Rock, lowerThree},    {pairsBeside, "50", "34", DiscoBall, lowerThree},
        {pairsBeside, "83", "37", Teddy, lowerThree},  {lineBeside, "7", "1", Licorice, middleTwo},
        {lineBeside, "7|", "8", TimerBomb, middleTwo}, {lineBeside, "7|", "10", ExtraMoves, middleTwo},
    };
    for (const Case& each : cases) {
        const std::string board = replaced(each.board, each.partner);
        for (const std::string& ids : {fmt::format("{},47", each.sent), fmt::format("47,{}", each.sent)}) {
            SCOPED_TRACE(ids + " on " + board);
            buildBoard(board, coloursText("30", {"34,33,33"}) + fromTopText(ids, "1,1", "1,1", tag("Counter", "5,5")));
            topSchedule().queueDueEntries();
            moveState().setVarBeforeMove();
            clearCells(each.opened);
            const long before = countOnBoard(each.kind);
            finish(cascade().CheckAllAffectedColumns(true, false));
            EXPECT_EQ(countOnBoard(each.kind), before + 1) << boardPicture();
            EXPECT_EQ(countOnBoard(CounterObject), 1) << boardPicture();
            expectSoundBoard();
        }
    }
}

// The same through the driver, in a level played from a file: the swap opens three cells of column 2, and the first
// two pieces that fill them are the ones the level sends. At seed 5 the pool's colours would line up the bomb, first
// or second, and the stripe behind it.
TEST(TopSchedule, EntriesDueTogetherAllArriveInAPlayedLevel) {
    constexpr std::string_view columnToOpen = R"(6 4 6 4 5 6 7
                                                 1 1 3 2 2 6 7
                                                 1 1 6 2 2 5 4
                                                 4 4 6 5 7 7 5
                                                 5 6 3 6 6 5 5
                                                 7 6 5 6 5 7 7)";
    const std::pair<std::string_view, std::array<int, 2>> cases[] = {
        {"47,8", {number(CounterObject), number(TimerBomb)}},
        {"8,47", {number(TimerBomb), number(CounterObject)}},
        {"8,5", {number(TimerBomb), number(StripeHorizontal)}},
        {"5,8", {number(StripeHorizontal), number(TimerBomb)}},
    };
    bootGame();
    const TemporaryFolder folder;
    for (const auto& [ids, kinds] : cases) {
        SCOPED_TRACE(ids);
        const std::filesystem::path file = folder.path() / "sent.xml";
        ASSERT_TRUE(replaceFile(
            file, boardText(columnToOpen,
                            coloursText("30", {"34,33,33"}) + fromTopText(ids, "1,1", "1,1", tag("Counter", "5")))));
        const Json board = drive(fmt::format(
            "seed 5\nprogress 50\ntutorials off\nlevel 50 {}\nsettle\nswipe 1 2 0 2\nsettle\nboard", file.string()));
        EXPECT_EQ(board["moves"], 24);
        EXPECT_EQ(board["cells"][2][2]["kind"], kinds[0]) << board["cells"].dump();
        EXPECT_EQ(board["cells"][1][2]["kind"], kinds[1]) << board["cells"].dump();
    }
}

// A board played through the driver, with pieces whose colour or kind the level fixes: a key of colour 1, a
// rock and a disco ball would complete a line with the pairs P on the left of the lower two cells that open.
TEST(TopSchedule, WhatTheLevelSendsLandsInSightInAPlayedLevel) {
    constexpr std::string_view columnToOpen = R"(6 4 6 4 5 6 7
                                                 P P 3 2 2 6 7
                                                 P P 6 2 2 5 4
                                                 4 4 6 5 7 7 5
                                                 5 6 3 6 6 5 5
                                                 7 6 5 6 5 7 7)";
    struct Case {
        std::string_view partner;
        std::string_view sent;
        PieceKind kind;
        int onBoard;  // after the move
    };
    const Case cases[] = {{"1", "26", Key, 1}, {"11", "3", Rock, 5}, {"50", "34", DiscoBall, 5}};
    bootGame();
    const TemporaryFolder folder;
    for (const Case& each : cases) {
        for (const std::string& ids : {fmt::format("{},47", each.sent), fmt::format("47,{}", each.sent)}) {
            SCOPED_TRACE(ids);
            const std::filesystem::path file = folder.path() / "sent.xml";
            ASSERT_TRUE(replaceFile(file, boardText(replaced(columnToOpen, each.partner),
                                                    coloursText("30", {"34,33,33"}) +
                                                        fromTopText(ids, "1,1", "1,1", tag("Counter", "5")))));
            const Json board = drive(
                fmt::format("seed 5\nprogress 50\ntutorials off\nlevel 50 {}\nsettle\nswipe 1 2 0 2\nsettle\nboard",
                            file.string()));
            std::map<int, int> kinds;
            for (const Json& row : board["cells"]) {
                for (const Json& cell : row) ++kinds[cell["kind"].get<int>()];
            }
            EXPECT_EQ(board["moves"], 24);
            EXPECT_EQ(kinds[number(each.kind)], each.onBoard) << board["cells"].dump();
            EXPECT_EQ(kinds[number(CounterObject)], 1) << board["cells"].dump();
        }
    }
}

TEST(TopSchedule, ABunchHoldsUpEverythingElse) {
    buildBoard("1", fromTopText("57,3", "1,1", "1,1", tag("Counter", "3")));
    topSchedule().queueDueEntries();
    for (int count = 0; count < 3; ++count) EXPECT_EQ(arrival()->colour, Colour::Purple);
    EXPECT_EQ(arrival()->kind, Rock);
}

TEST(TopSchedule, ShellsComeAtTheirCascadeDepth) {
    buildBoard("1", fromTopText("38", "9", "3", tag("Counter", "2")));
    topSchedule().queueShells(2);
    EXPECT_EQ(arrival()->kind, Plain);
    topSchedule().queueShells(3);
    EXPECT_THAT((std::vector{arrival()->kind, arrival()->kind, arrival()->kind}),
                ElementsAre(Licorice, Licorice, Plain));
}

TEST(TopSchedule, AReturningBagComesFirstAndLeavesTheQueueAsItWas) {
    buildBoard("1 ~ / 2 3", fromTopText("3,2", "1,1", "1,1"));
    topSchedule().queueDueEntries();
    topSchedule().returnCandyBag(Colour::Green);
    topSchedule().queueCandyBags();
    EXPECT_EQ(arrival(1, 0)->kind, Rock);
    const Ref<Piece> bag = arrival(1, 1);
    EXPECT_EQ(bag->kind, CandyBag);
    EXPECT_EQ(bag->colour, Colour::Green);
    EXPECT_EQ(arrival()->kind, Rainbow);
}

TEST(TopSchedule, ABoardWithoutItsIngredientGetsOneInAnEntryColumn) {
    buildBoard("1 2", tag("Objectives", "False,False,False,False,False,True") + tag("Ingredient", "2") +
                          tag("IngredientEntryCol", "1") + fromTopText("33", "2", "20"));
    work().columnWithUpdate = {0, 1};
    EXPECT_EQ(arrival(0, 0)->kind, Plain);
    EXPECT_EQ(arrival(0, 1)->kind, Ingredient);
    nextMove();
    EXPECT_EQ(arrival(0, 0)->kind, Plain);
}

}  // namespace
}  // namespace puffmere
