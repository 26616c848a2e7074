// The special balloons and the early pieces.
#include "tutorials/runner/tutorial.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// The later steps of the bomb's and the butterfly's lessons stand Skip a little higher.
constexpr BoxPlace laterSkip{.portrait = {0, -3.3f}, .landscape = {0, -2.5f}};

// Cells are {row, column}, counted from the top left. The swipe brings the piece of {1, 3} down to
// {2, 3}, where it joins {2, 1}, {2, 2} and {2, 4} in a line of four. The new striped piece stands
// at {2, 3}, so the second step asks for a tap there. The first step locks all six other
// neighbours of the two swiped cells; the second locks the four neighbours of {2, 3}, so that the
// piece is not swapped away before the tap.
Script helpNewStripe() {
    return {.name = "helpNewStripe",
            .level = 1,
            .skippable = true,
            .steps = {{.ask = ask::swipe({1, 3}, {2, 3}),
                       .lit = {{2, 1}, {2, 2}, {2, 4}},
                       .locked = {{2, 1}, {2, 2}, {2, 4}, {0, 3}, {1, 2}, {1, 4}, {3, 3}},
                       .speech = {.text = "help21", .place = BoxPlace{.portrait = {0, 3}, .landscape = {0, -2.2f}}},
                       .skip = {.portrait = {0, -3.3f}, .landscape = {4.2f, -2.8f}},
                       .stages = {{"helpNewStripeStage", 1}}},
                      {.ask = ask::tap({2, 3}),
                       .locked = {{1, 3}, {2, 2}, {2, 4}, {3, 3}},
                       .speech = {.text = "help22",
                                  .title = "help23",
                                  .picture = spritePicture("Candy_1_Stripe_Up"),
                                  .place = BoxPlace{.portrait = {0, 2.4f},
                                                    .landscape = {-3.42f, 0},
                                                    .portraitFrom = CellPos{2, 3}}},
                       .skip = {.portrait = {0, -3.3f}, .landscape = {1.7f, -2.5f}},
                       .stages = {{"helpNewStripeStage", 2}}}},
            .ending = delayedEnding,
            .finalStages = {{"helpNewStripeStage", 0}}};
}

// The swipe to {1, 5} closes an L: {1, 3} to {1, 5} along the row and {1, 5} to {3, 5} down the
// column. The new piece is made at the corner, but {2, 5} and {3, 5} below it are cleared, so it
// falls two rows. That is why the second step asks for its tap at {3, 5} and not where the swipe
// ended.
Script helpNewBomb() {
    return {.name = "helpNewBomb",
            .level = 2,
            .skippable = true,
            .steps = {{.ask = ask::swipe({0, 5}, {1, 5}),
                       .lit = {{1, 3}, {1, 4}, {2, 5}, {3, 5}},
                       .locked = {{1, 3}, {1, 4}, {2, 5}, {3, 5}, {0, 4}},
                       .speech = {.text = "helpLT1", .place = BoxPlace{{0.3f, -1.4f}, {0.3f, -1.4f}}},
                       .skip = {.portrait = {0, -3.6f}, .landscape = {0, -2.8f}},
                       .stages = {{"helpNewBombStage", 1}}},
                      {.ask = ask::tap({3, 5}),
                       .locked = {{2, 5}, {3, 4}, {4, 5}},
                       .speech = {.text = "helpLT3",
                                  .title = "helpLT2",
                                  .picture = spritePicture("Candy_2_Wrapper"),
                                  .place = BoxPlace{.portrait = {-0.5f, 2.5f}, .landscape = {-2, 0}}},
                       .skip = laterSkip,
                       .stages = {{"helpNewBombStage", 2}}}},
            .ending = delayedEnding,
            .finalStages = {{"helpNewBombStage", 0}}};
}

// Nothing is lit as part of a line here: the lesson is about the two swapped cells themselves. The
// locked cells are all their other neighbours, as row 0 has none above it. The board takes swaps
// only, so that a tap, which the two lessons before this one taught, does not stand in for the
// asked swap. It cannot be skipped, but its OK button comes without a wait.
Script helpNewCombinations() {
    return {.name = "helpNewCombinations",
            .level = 3,
            .steps = {{.ask = ask::swipe({0, 2}, {0, 3}),
                       .locked = {{0, 1}, {0, 4}, {1, 2}, {1, 3}},
                       .speech = {.text = "helpSW2",
                                  .box = "Tutorials/CombinationsBox",
                                  .place = BoxPlace{.portrait = {0, -1.5f}, .landscape = {-3, -0.6f}}},
                       .okAfter = 0,
                       .board = BoardAccess::SwapsOnly,
                       .stages = {{"helpNewCombinationsStage", 1}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpNewCombinationsStage", 0}}};
}

// The piece swiped down to {3, 3} completes row 3 from column 1 to column 5, a line of five, and
// the new piece stays at {3, 3} for the other two steps. The second asks for a tap there, the
// third for a swap with {3, 4}, so the steps depend on each other's outcome and cannot change
// places. The counter runs 1, 2, 4 and then 0: whatever reads it meets 4, not 3, in the third
// step.
Script helpNewRainbow() {
    return {.name = "helpNewRainbow",
            .level = 4,
            .skippable = true,
            .steps = {{.ask = ask::swipe({2, 3}, {3, 3}),
                       .lit = {{3, 1}, {3, 2}, {3, 4}, {3, 5}},
                       .locked = {{3, 1}, {3, 2}, {3, 4}, {3, 5}, {1, 3}, {2, 2}, {2, 4}, {4, 3}},
                       .speech = {.text = "help51", .place = BoxPlace{{-0.35f, -2.5f}, {-0.35f, -2.5f}}},
                       .skip = {.portrait = {0, -4}, .landscape = {-4.5f, -2.8f}},
                       .stages = {{"helpNewRainbowStage", 1}}},
                      {.ask = ask::tap({3, 3}, 2, Colour::Red),
                       .locked = {{2, 3}, {3, 2}, {3, 4}, {4, 3}},
                       .speech = {.text = "help53",
                                  .title = "help52",
                                  .picture = spritePicture("butterflyMain"),
                                  .scale = 0.8f,
                                  .place = BoxPlace{{0, 2}, {0, 2}}},
                       .skip = laterSkip,
                       .stages = {{"helpNewRainbowStage", 2}}},
                      {.pause = 0,
                       .ask = ask::swipe({3, 3}, {3, 4}),
                       .locked = {{2, 3}, {2, 4}, {3, 2}, {3, 5}, {4, 3}, {4, 4}},
                       .speech = {.text = "help54", .place = BoxPlace{{0, 2.15f}, {0, 2.15f}}},
                       .skip = laterSkip,
                       .board = BoardAccess::SwapsOnly,
                       .stages = {{"helpNewRainbowStage", 4}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpNewRainbowStage", 0}}};
}

// The swipe makes a plain line of three, {3, 2} to {3, 4}. The second step then lights {4, 3}, the
// cell right below the middle of that line, and asks for no move: the board is closed and the OK
// button, a second later, is the way on. The half second of pause comes before that box. The
// counter starts at 2 here, goes to 3 and ends at 0.
Script helpNewGift() {
    return {
        .name = "helpNewGift",
        .level = 6,
        .steps = {{.ask = ask::swipe({2, 4}, {3, 4}),
                   .lit = {{3, 2}, {3, 3}},
                   .locked = {{3, 2}, {3, 3}, {2, 3}, {2, 5}, {1, 4}},
                   .speech = {.text = "helpSU3",
                              .title = "helpSU1",
                              .picture = spritePicture("Candy_6_Selected"),
                              .landscapeScale = 0.8f,
                              .place = BoxPlace{.portrait = {0, 3}, .landscape = {-2, -2}}},
                   .stages = {{"helpNewGiftStage", 2}}},
                  {.pause = 0.5f,
                   .lit = {{4, 3}},
                   .speech = {.text = "helpSU2",
                              .box = "Tutorials/GiftBox",
                              .place =
                                  BoxPlace{.portrait = {0, 3}, .landscape = {-3, 0}, .portraitFrom = CellPos{4, 3}}},
                   .okAfter = 1,
                   .board = BoardAccess::Closed,
                   .stages = {{"helpNewGiftStage", 3}}}},
        .finalStages = {{"helpNewGiftStage", 0}}};
}

// The line lies where the swipe starts, not where it ends. Column 1 is lit at rows 4, 5 and 7 with
// a gap at row 6; swapping {6, 1} with {6, 2} brings the neighbour's piece into that gap and makes
// a line of four. The locked cells include all other neighbours of the two. The single step sets
// the counter to 4, and the ending puts it back to 0.
Script HelpApple() {
    return {.name = "HelpApple",
            .level = 12,
            .skippable = true,
            .steps = {{.pause = 1,
                       .ask = ask::swipe({6, 1}, {6, 2}),
                       .lit = {{4, 1}, {5, 1}, {7, 1}},
                       .locked = {{4, 1}, {5, 1}, {7, 1}, {6, 0}, {6, 3}, {5, 2}, {7, 2}},
                       .speech = {.text = "helpApple4", .place = BoxPlace{{0.3f, 1.6f}, {0.3f, 1.6f}}},
                       .skip = {.portrait = {0, -4}, .landscape = {2, -2.8f}},
                       .stages = {{"helpApple", 4}}}},
            .ending = {.delay = 0.5f, .restartsHint = false},
            .finalStages = {{"helpApple", 0}}};
}

// The first swipe makes a line of three in row 2, columns 2 to 4. The second, which has no box of
// its own, draws the piece of {1, 6} into the gap at {1, 5} and so fills column 5 from row 0 to
// row 3. The piece made at {1, 5} falls two rows as {2, 5} and {3, 5} are cleared, hence the tap
// at {3, 5} in the third step.
Script HelpMatchToy() {
    return {.name = "HelpMatchToy",
            .level = 226,
            .steps = {{.ask = ask::swipe({1, 4}, {2, 4}),
                       .lit = {{2, 2}, {2, 3}},
                       .locked = {{0, 4}, {1, 3}, {1, 5}, {2, 5}, {3, 4}, {2, 2}, {2, 3}},
                       .speech = {.text = "helpToy1",
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{.portrait = {0.18f, -2.2f}, .landscape = {-1.1f, -1.5f}}},
                       .stages = {{"helpMatchToyStage", 1}}},
                      {.ask = ask::swipe({1, 5}, {1, 6}),
                       .lit = {{0, 5}, {2, 5}, {3, 5}},
                       .locked = {{1, 4}, {0, 5}, {2, 5}, {0, 6}, {2, 6}, {3, 5}},
                       .stages = {{"helpMatchToyStage", 2}}},
                      {.ask = ask::tap({3, 5}),
                       .lit = {{3, 3}},
                       .locked = {{2, 5}, {3, 4}, {3, 6}, {4, 5}},
                       .speech = {.text = "helpToy2",
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{.portrait = {0.5f, 1.9f}, .landscape = {-0.5f, -2}}},
                       .stages = {{"helpMatchToyStage", 3}}}},
            .ending = {.delay = 0.6f, .restartsHint = false},
            .finalStages = {{"helpMatchToyStage", 0}}};
}

// Both its steps stand their box here.
constexpr BoxPlace bigBombBox{{0.15f, 2.3f}, {0.15f, 2.3f}};

// The lit areas run corner to corner, both ends included: 2 by 2, 3 by 3 and 2 by 2 cells down the
// diagonal, 17 in all. Both matches touch the middle one, rows 2 to 4 and columns 2 to 4. The
// first fills column 1 beside it at the same rows; the second brings the piece of {6, 3} up into
// {5, 3} and fills row 5 right below it. The two steps share a text, but the second has its own in
// English.
Script HelpBigBomb() {
    return {.name = "HelpBigBomb",
            .level = 271,
            .steps = {{.ask = ask::swipe({3, 0}, {3, 1}),
                       .lit = {{2, 1}, {4, 1}},
                       .litAreas = {{{0, 0}, {1, 1}}, {{2, 2}, {4, 4}}, {{5, 5}, {6, 6}}},
                       .locked = {{2, 1}, {4, 1}, {2, 0}, {4, 0}},
                       .speech = {.text = "helpBB1", .place = bigBombBox},
                       .stages = {{"helpBigBombStage", 1}}},
                      {.pause = 0,
                       .ask = ask::swipe({5, 3}, {6, 3}),
                       .lit = {{5, 2}, {5, 4}},
                       .locked = {{5, 2}, {5, 4}, {6, 2}, {6, 4}},
                       .speech = {.text = "helpBB1", .englishText = "helpBB2", .place = bigBombBox},
                       .stages = {{"helpBigBombStage", 2}}}},
            .ending = {.restartsHint = false},
            // It stays there for the rest of the level.
            .finalStages = {{"helpBigBombStage", 3}}};
}

// One constant serves the steps, the onAsk call and the ending, so they cannot drift to different
// counters. Being at namespace scope, it can be used in the lambda without a capture.
constexpr std::string_view plusPowerStage = "helpMatchPlusPowerStage";

// The swap brings the piece of {3, 3} up into the gap at {2, 3}, where it joins {2, 2}, {2, 4} and
// {1, 3}. Unlike in the lessons where the new piece falls, {3, 3} below it stays filled, so it
// remains at {2, 3} to be lit in the second step and tapped in the third. The counter is 1 through
// the first step and the wait for the second, 2 from that box to the tap, 3 for the last swipe and
// 4 afterwards.
Script HelpMatchPlusPower() {
    return {.name = "HelpMatchPlusPower",
            .level = 316,
            .steps = {{.ask = ask::swipe({2, 3}, {3, 3}),
                       .lit = {{1, 3}, {2, 2}, {2, 4}},
                       .locked = {{1, 3}, {2, 2}, {2, 4}},
                       .stages = {{plusPowerStage, 1}}},
                      // The counter stays 1 until this step is there.
                      {.lit = {{2, 3}},
                       .locked = {{2, 3}},
                       .speech = {.text = "txt_helppluspower1",
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{{0.15f, -1.5f}, {0.15f, -1.5f}}},
                       .okAfter = 1,
                       .onAsk = [](Tutorial& tutorial) { tutorial.setStages({{plusPowerStage, 2}}); },
                       .stages = {{plusPowerStage, 1}}},
                      {.ask = ask::tap({2, 3}),
                       .locked = {{2, 2}, {2, 4}, {3, 3}},
                       .speech = {.text = "txt_helppluspower2",
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{{0.15f, -2}, {0.15f, -2}}},
                       .stages = {{plusPowerStage, 2}}},
                      {.ask = ask::swipe({3, 3}, {4, 3}),
                       .locked = {{2, 3}, {3, 2}, {3, 4}},
                       .speech = {.text = "txt_helppluspower3",
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{.portrait = {0.2f, 1.94f}, .landscape = {0.4f, 1.94f}}},
                       .board = BoardAccess::SwapsOnly,
                       .dimming = 0.7f,
                       .stages = {{plusPowerStage, 3}}}},
            .ending = {.delay = 1.5f, .restartsHint = false},
            // It stays there for the rest of the level.
            .finalStages = {{plusPowerStage, 4}}};
}

}  // namespace

// The lessons are local to this file, so one that is not listed here cannot be reached. They stand
// in the order of their levels, from 1 to 316. The scripts name fixed cells and do not search the
// board, so a change to the board of one of these levels must be matched in its script.
std::vector<Script> balloonScripts() {
    return {helpNewStripe(), helpNewBomb(),  helpNewCombinations(), helpNewRainbow(),    helpNewGift(),
            HelpApple(),     HelpMatchToy(), HelpBigBomb(),         HelpMatchPlusPower()};
}

}  // namespace puffmere
