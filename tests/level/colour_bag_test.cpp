/*
 * Checks how often the bag deals each colour and which colours a fresh board starts with. The bag
 * tests read colour settings through the parser, move the bag to a window with advanceWindow and
 * tally what it then deals, mostly as exact counts. The board tests take the other path: startOf
 * builds a bag, draws spares from it and lets RandomCandyCheck lay the cells, and the result is
 * searched for lines of three.
 */
#include "level/colour_bag.h"

#include "level/level_text.h"
#include "level/starting_colours.h"
#include "support/test.h"

namespace puffmere {
namespace {

using enum Colour;
using testing::ElementsAre;
using Counts = std::array<int, colourCount>;

ColourBag bagFor(const std::string& colours, std::string_view pieces = {}) {
    return {levelWith(tag("ColorToDisplay", colours), plainCells, pieces).colours, rng()};
}

// Takes the bag by reference so that a second call goes on where the first stopped. Colours are
// numbered from 1, hence the shift, and at() throws on a number outside the seven.
Counts draw(ColourBag& bag, int pieces) {
    Counts counts{};
    while (pieces-- > 0) ++counts.at(number(bag.GetRandomCandyNo()) - 1);
    return counts;
}

TEST(ColourBag, TheDefaultBagDealsAllSevenAlikeFillingAfterFilling) {
    ColourBag bag = bagFor("", "3,1");
    EXPECT_THAT(std::span(bag.ColorComb()).first(2), ElementsAre(Purple, Blue));
    // Seven colours at 22 each make 154, so both rounds must come out exactly even.
    for (int filling = 0; filling < 2; ++filling) EXPECT_THAT(draw(bag, 154), testing::Each(22));
}

TEST(ColourBag, TheShortFormWeighsInAscendingOrderAndKeepsAllSevenInPlay) {
    ColourBag bag = bagFor(tag("ColorNo", "3,5,1") + tag("ColorProb", "40,30,30"));
    EXPECT_EQ(bag.ColorComb().size(), 7U);
    // The weights go to the ids in rising order, not as listed: 1 gets 40, 3 gets 30 and 5 gets
    // 30.
    EXPECT_EQ(draw(bag, 100), (Counts{40, 0, 30, 0, 30}));
}

TEST(ColourBag, WindowsFollowTheMovesAndTheBoardsColoursJoinEachOfThem) {
    // The red key brings its colour; the pink stripe does not.
    ColourBag bag =
        bagFor(tag("ProbCount", "0,25") + tag("Probability", "0,-1,0,40") + tag("Probability", "40,0,0,0,30"), "47,73");
    // The first window's end is written as 0, yet it is in force at 9 moves and the second takes
    // over at 10.
    bag.advanceWindow(9);
    EXPECT_THAT(bag.ColorComb(), ElementsAre(Orange, Yellow, Red));
    // Yellow's 40 leaves 60, which the -1 of Orange and the added Red split into 30 each.
    EXPECT_EQ(draw(bag, 100), (Counts{0, 30, 0, 40, 0, 30}));

    // 99 lies beyond the last end of 25, and the last window stays in force.
    for (const int movesMade : {10, 99}) {
        bag.advanceWindow(movesMade);
        EXPECT_EQ(draw(bag, 150), (Counts{60, 0, 0, 0, 45, 45}));
    }
}

TEST(ColourBag, AWindowThatFillsNoBagStillDealsColours) {
    ColourBag bag = bagFor(tag("ProbCount", "10,5,20,2000000000") + tag("Probability", "40,0,0,0,0,30,30") +
                           tag("Probability", "0,40,30,30") + tag("Probability", "0") +
                           tag("Probability", "0,0,2000000000,2000000000,2000000000"));
    for (const int movesMade : {10, 11}) {
        bag.advanceWindow(movesMade);
        EXPECT_THAT(draw(bag, 60), ElementsAre(0, testing::Gt(0), testing::Gt(0), testing::Gt(0), 0, 0, 0));
    }
    // Three weights of 2000000000 add up to 6000000000, more than a 32-bit int holds.
    bag.advanceWindow(20);
    EXPECT_THAT(bag.GetRandomCandyNo(), testing::AnyOf(Purple, Yellow, Green));
}

std::vector<Colour> startOf(const LevelDocument& level) {
    const ColourBag bag(level.colours, rng());
    return RandomCandyCheck(level.board, spareColours(bag, level.board, rng()), bag.ColorComb(), rng());
}

TEST(StartingColours, KeepTheFixedOnesAndCompleteNoLineOfThree) {
    const LevelDocument level =
        levelWith(tag("ColorToDisplay", tag("ProbCount", "9") + tag("Probability", "-1,-1,-1,-1,-1")), plainCells,
                  "2,0,2/19/0,0,19");
    for (int attempt = 0; attempt < 200; ++attempt) {
        const std::vector<Colour> seeds = startOf(level);
        ASSERT_EQ(std::pair(seeds[0], seeds[2]), std::pair(Orange, Orange));
        // The two pieces written as 19 must come out in one shared colour.
        ASSERT_EQ(seeds[4], seeds[10]);
        for (std::size_t i = 0; i < seeds.size(); ++i) {
            ASSERT_LE(seeds[i], Green);
            // The board is four cells wide, so i % 4 is the column; the bound keeps a run from
            // wrapping round a row's end.
            ASSERT_FALSE(i % 4 >= 2 && seeds[i] == seeds[i - 1] && seeds[i] == seeds[i - 2]);
            ASSERT_FALSE(i >= 8 && seeds[i] == seeds[i - 4] && seeds[i] == seeds[i - 8]);
        }
    }
}

// A level whose one window has the given weights, set past the reader: the laying of the board holds for any bag.
LevelDocument withWeights(std::string_view cells, std::initializer_list<int> weights) {
    LevelDocument level = levelWith(coloursText("0", {"-1,-1,-1"}), cells);
    // Emptied first, so that no -1 of the text above survives where fewer weights are given.
    level.colours.windows.front().weights = {};
    std::size_t colour = 0;
    for (const int weight : weights) level.colours.windows.front().weights[allColours[colour++]] = weight;
    return level;
}

// Three colours always lay a board without a line, however rare two of them are: a cell that needs one of those goes
// on through the spares, past their end, until it meets one.
TEST(StartingColours, ThreeColoursOfUnevenWeightsLayNoLine) {
    std::string nineByNine;
    for (int row = 0; row < 9; ++row) nineByNine += std::string(row ? "/" : "") + "46,46,46,46,46,46,46,46,46";
    // Without a line, each row of nine needs at least three cells that are not Blue, 27 in all,
    // while a tenth of 81 is about 8.
    const LevelDocument level = withWeights(nineByNine, {90, 5, 5});
    const auto at = [](const std::vector<Colour>& seeds, int row, int column) { return seeds[9 * row + column]; };
    for (int attempt = 0; attempt < 50; ++attempt) {
        const std::vector<Colour> seeds = startOf(level);
        for (int row = 0; row < 9; ++row) {
            for (int column = 0; column < 9; ++column) {
                const Colour colour = at(seeds, row, column);
                ASSERT_FALSE(column >= 2 && at(seeds, row, column - 1) == colour &&
                             at(seeds, row, column - 2) == colour)
                    << row << "," << column;
                ASSERT_FALSE(row >= 2 && at(seeds, row - 1, column) == colour && at(seeds, row - 2, column) == colour)
                    << row << "," << column;
            }
        }
    }
}

TEST(StartingColours, OneColourFarAboveTheOtherStillFillsTheBoard) {
    EXPECT_THAT(startOf(withWeights(plainCells, {0, 2000000000, 1, 1})),
                testing::Each(testing::AnyOf(Orange, Purple, Yellow)));
}

}  // namespace
}  // namespace puffmere
