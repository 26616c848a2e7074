// What the bot prefers, on boards with a few moves to choose from.
#include "board/model/piece_factory.h"
#include "bot/choice.h"
#include "support/board_fixture.h"

namespace puffmere::bot {
namespace {

// Plans for the board as it stands, with a Random of its own for each call. A board without a plan
// makes value() throw, which fails the test.
Plan choice() {
    Random chance;
    return choosePlan(look(), {}, chance).value();
}

TEST(BotChoice, ServesTheObjectives) {
    struct Case {
        std::string_view why;
        std::string_view board;
        std::string settings;
        Move expected;
    };
    // Swapping the first two cells turns 1 2 1 1 into 2 1 1 1, while the bottom row's 7 2 7 7
    // offers a rival match of the same size.
    const Move inTopRow{{0, 0}, CellPos{0, 1}};
    const std::string jelly = tag("Objectives", "False,True,False");
    const std::string stone = tag("Objectives", "False,False,False,True");
    // In this case the match fills columns 2 to 4 of row 1, and the 49 stands right above column
    // 4, so clearing the match lets it drop.
    const std::string ingredient = tag("Objectives", "False,False,False,False,False,True") + tag("Ingredient", "1");
    // Other things being equal it plays low, and so would take the bottom row's match.
    const std::vector<Case> cases{
        {"a colour", "1 2 1 1 3 / 3 4 5 6 4 / 5 6 3 4 5 / 7 2 7 7 3", ordersText("0", "9"), inTopRow},
        {"jelly", "1 2 1:43 1 3 / 3 4 5 6 4 / 5 6 3 4 5 / 7 2 7 7 3", jelly, inTopRow},
        {"stone beside the match", "1 2 1 1 X / 3 4 5 6 4 / 5 6 3 4 5 / 7 2 7 7 3", stone, inTopRow},
        {"a piece that is asked for", "1 2 1 1 9 / 3 4 5 6 4 / 5 6 3 4 5 / 7 2 7 7 3", ordersText("21", "1"), inTopRow},
        {"the cells under an ingredient",
         "3 4 5 6 49 / 2 1 2 1 1 / 5 6 3 4 5 / 7 2 7 7 3",
         ingredient,
         {{1, 1}, CellPos{1, 2}}},
        {"a special", "1 2 1 1 3 / 3 1 5 6 4 / 5 6 3 4 5 / 7 2 7 7 3", "", {{0, 1}, CellPos{1, 1}}},
        {"a pair of specials", "1* 2| 1 4 3 / 3 4 5 6 4 / 5 6 3 4 5 / 7 2 7 7 3", "", inTopRow},
    };
    for (const Case& one : cases) {
        buildBoard(one.board, one.settings);
        const Move move = choice().move;
        // A swap is the same from either end, so the reverse passes too; a tap has no second cell,
        // hence the check before it is read.
        EXPECT_TRUE(move == one.expected || (move.to && Move{*move.to, move.from} == one.expected)) << one.why;
    }
}

TEST(BotChoice, DefusesABombBeforeItCollects) {
    // Order "0" asks for the pieces written 1, so "6" asks for those written 7, and the bottom
    // row's match serves it.
    buildBoard("1 2 1 1 3 / 3 4 5 6 4 / 5 6 3 4 5 / 7 2 7 7 3", ordersText("6", "9"));
    EXPECT_EQ(choice().move.from.row, 3);
    // The bomb replaces the blue 1 at column 2, so the top row's match still stands and now clears
    // the bomb as well.
    pieceFactory().Generate(cellAt(0, 2), {PieceKind::TimerBomb, Colour::Blue}, {.value = 2});
    EXPECT_EQ(choice().move.from.row, 0);
}

TEST(BotChoice, TapsATeddyIntoTheColourOfALine) {
    buildBoard("1 83 1 2 3 / 3 4 5 6 4 / 5 6 3 4 5 / 7 2 7 7 3", ordersText("31", "1"));
    // With the tapped piece counted as blue, the top row starts 1 1 1. The colour is part of the
    // turn, so the right cell with another colour fails.
    EXPECT_EQ(choice().turn, (Turn{{0, 1}, Colour::Blue}));
}

}  // namespace
}  // namespace puffmere::bot
