#include "board/model/top_schedule.h"

#include "board/model/piece_pool.h"
#include "board/model/refill.h"
#include "board/move_state.h"
#include "board/objectives/moves.h"
#include "board/work_lists.h"
#include "support/board_fixture.h"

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
