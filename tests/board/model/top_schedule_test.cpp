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
