// The earlier tutorials of matches and special balloons.
#include "board/model/grid.h"
#include "board/model/piece_pool.h"
#include "tutorials/attachable/attachable.h"
#include "tutorials/runner/step_view.h"

namespace puffmere {
namespace {

// The hand that comes from the left, where the steps would hide what lies right of the cell.
constexpr HandStyle mirrored{.fromLeft = true};

// A column of four makes a striped balloon, which a tap fires; then a card shows both kinds of stripe. Between them
// lie two more swaps, which only the entry "Start3" plays.
std::vector<Step> matchFourSteps() {
    return {{.ask = ask::swipe({3, 1}, {3, 2}),
             .hand = mirrored,
             .lit = {{2, 2}, {4, 2}, {5, 2}},
             .locked = {{2, 2}, {4, 2}, {5, 2}, {3, 0}, {2, 1}, {3, 3}, {4, 1}},
             .speech = {"help21"},
             .stages = {{"helpMatch4Stage", 1}}},
            {.ask = ask::tap({5, 2}),
             .hand = mirrored,
             .locked = {{4, 2}, {6, 2}, {5, 3}, {5, 1}},
             .speech = {"help22", "help23", spritePicture("Candy_6_Stripe_Side")},
             .stages = {{"helpMatch4Stage", 2}}},
            {.ask = ask::swipe({7, 5}, {6, 5}),
             .lit = {{6, 4}, {6, 6}, {6, 7}},
             .locked = {{6, 4}, {6, 6}, {6, 7}, {5, 5}, {7, 4}, {7, 6}, {8, 5}},
             .speech = {"help21"},
             .operation = "finish3Start4",
             .dormant = true,
             .stages = {{"helpMatch4Stage", 3}}},
            {.ask = ask::swipe({4, 5}, {3, 5}),
             .lit = {{5, 5}, {6, 5}},
             .locked = {{5, 5}, {6, 5}, {4, 4}, {4, 6}, {3, 4}, {3, 6}, {2, 5}},
             .speech = {"help24"},
             .operation = "finish4Start5",
             .dormant = true,
             .stages = {{"helpMatch4Stage", 4}}},
            {.speech = {.text = "help25", .box = "Tutorials/StripesCard"},
             .okAfter = 1,
             .board = BoardAccess::Closed,
             .stages = {{"helpMatch4Stage", 0}}}};
}
constexpr std::size_t matchFourDormant = 2;

Script HelpMatch4() {
    return {.name = "HelpMatch4",
            .steps = matchFourSteps(),
            .entries = {{"Start3", matchFourDormant}},
            .finalStages = {{"helpMatch4Stage", 0}},
            .fades = false};
}

// Three in a row, and then the match of four: the one hands over to the other. Two steps of its own come after
// them, which only the entry "Start2" plays: a swap under column 6, and a message whose OK ends it.
Script HelpMatch3() {
    std::vector<Step> steps{{.ask = ask::swipe({1, 3}, {2, 3}),
                             .lit = {{2, 2}, {2, 4}},
                             .locked = {{1, 2}, {1, 4}, {0, 3}, {2, 2}, {2, 4}, {3, 3}},
                             .speech = {"help1"},
                             .dimming = 0.7f,
                             .stages = {{"helpMatch3Stage", 1}}}};
    std::ranges::move(matchFourSteps(), std::back_inserter(steps));
    // Its swap leaves its own counter at 2 for good as the match of four begins.
    steps[1].stages.insert(steps[1].stages.begin(), {"helpMatch3Stage", 2});
    const std::size_t ownDormant = steps.size();
    steps.push_back({.ask = ask::swipe({6, 5}, {6, 6}),
                     .hand = mirrored,
                     .lit = {{4, 6}, {5, 6}},
                     .locked = {{4, 6}, {5, 6}, {5, 5}, {6, 4}, {7, 5}, {7, 6}},
                     .speech = {"help12"},
                     .operation = "finish2Start3",
                     .dormant = true});
    steps.push_back({.speech = {"help13"}, .okAfter = 1, .dormant = true});
    return {.name = "HelpMatch3",
            .steps = std::move(steps),
            .entries = {{"Start2", ownDormant}, {"Start3", 1 + matchFourDormant}},
            .finalStages = {{"helpMatch4Stage", 0}},
            .fades = false};
}

// After a taught match, time stands still while the hand shows where it happened. The OK is there at once, whole.
Step pauseAt(CellPos cell, bool fromAbove, int stage) {
    return {.ask = {.cells = {cell}},
            .hand = {.fromAbove = fromAbove},
            .speech = {"hrm"},
            .okAfter = 0,
            .okComesLater = true,
            .board = BoardAccess::Closed,
            .freezes = true,
            .stages = {{"helpRainbowMatchStage", stage}}};
}

// Three swaps, the last two with time standing still until the player makes them, and a card of what a butterfly
// does with each special.
Script HelpRainbowMatch() {
    return {.name = "HelpRainbowMatch",
            .shownAs = "HelpOnFire",
            .steps = {{.ask = ask::swipe({1, 3}, {1, 4}),
                       .locked = {{0, 3}, {0, 4}, {1, 2}, {1, 5}, {2, 3}, {2, 4}},
                       .speech = {"helpOF1"},
                       .stages = {{"helpRainbowMatchStage", 1}}},
                      {.ask = ask::swipe({5, 6}, {6, 6}),
                       .hand = mirrored,
                       .lit = {{6, 5}, {6, 7}},
                       .locked = {{6, 5}, {6, 7}, {7, 6}, {5, 5}, {4, 6}, {5, 7}},
                       .speech = {"helpOF2"},
                       .freezes = true,
                       .stages = {{"helpRainbowMatchStage", 2}}},
                      pauseAt({6, 6}, true, 3),
                      {.ask = ask::swipe({4, 1}, {5, 1}),
                       .hand = mirrored,
                       .lit = {{5, 0}, {5, 2}},
                       .locked = {{5, 0}, {5, 2}, {4, 0}, {4, 2}, {3, 1}, {6, 1}},
                       .speech = {"helpOF2"},
                       .freezes = true,
                       .stages = {{"helpRainbowMatchStage", 3}}},
                      pauseAt({5, 1}, false, 4),
                      {.speech = {.text = "helpOF3", .box = "Tutorials/ButterflyCard"},
                       .okAfter = 1,
                       .board = BoardAccess::Closed,
                       .freezes = true,
                       .stages = {{"helpRainbowMatchStage", 5}}}},
            .finalStages = {{"helpRainbowMatchStage", 0}},
            .fades = false};
}

// The card comes two seconds after the swap, and then a second after the board has come to rest.
Routine afterTheRainbowGoesOff(Ref<Tutorial>) { co_await seconds(2); }

// A rainbow swapped with a balloon, and then a card of what it does with the specials.
Script HelpMatchSpecialWrap() {
    return {.name = "HelpMatchSpecialWrap",
            .steps = {{.ask = ask::swipe({3, 3}, {3, 4}),
                       .locked = {{3, 2}, {4, 3}, {2, 3}, {2, 4}, {4, 4}, {3, 5}},
                       .speech = {.text = "helpSP2",
                                  .title = "helpSP1",
                                  .picture = spritePicture("SpecialCandy"),
                                  .translatesTitle = true},
                       .board = BoardAccess::SwapsOnly,
                       .stages = {{"helpMatchSpecialWrap", 1}}},
                      {.before = afterTheRainbowGoesOff,
                       .speech = {.text = "helpSP3", .box = "Tutorials/RainbowPairsBox"},
                       .okAfter = 0,
                       .okLabel = "Ok",
                       .board = BoardAccess::Closed,
                       .stages = {{"helpMatchSpecialWrap", 2}}}},
            .finalStages = {{"helpMatchSpecialWrap", 0}},
            .fades = false};
}

// One tap on the butterfly at (1,3) leads on to its swap at once. The tap turns it as any tap would: the butterfly of
// these boards shows no colour of its own, so it takes the level's first, blue, and the words say so.
Step tapTheButterfly(const char* box, HandStyle hand, std::string_view stage) {
    return {.ask = ask::tap({1, 3}),
            .hand = hand,
            .locked = {{1, 2}, {0, 3}, {1, 4}, {2, 3}},
            .speech = {.text = "helpButterflyTap", .box = box},
            .stages = {{stage, 0}}};
}
Step swapTheButterfly(CellPos from, CellPos to, HandStyle hand, std::string_view stage) {
    return {.pause = 0,
            .ask = ask::swipe(from, to),
            .hand = hand,
            .locked = {{1, 2}, {2, 3}, {0, 3}, {0, 4}, {2, 4}, {1, 5}},
            .speech = {"helpSW1"},
            .board = BoardAccess::SwapsOnly,
            .stages = {{stage, 1}}};
}

constexpr std::string_view stripeWrapStage = "helpMatchStripeWrap";
constexpr std::string_view rainbowCombinationStage = "helpNewRainbowCombStage";

// The balloon beside the butterfly turns green first, and the tutorial ends with the card of six pairs.
Script HelpMatchStripeWrap() {
    return {.name = "HelpMatchStripeWrap",
            .onStart =
                [](Tutorial&) {
                    if (BlockManager* cell = grid().find({1, 4}); cell && cell->_Candy)
                        piecePool().changeCandyColor(cell->_Candy, Colour::Green);
                },
            .steps = {tapTheButterfly("Prefabs/GamePlay/HelpBox1", mirrored, stripeWrapStage),
                      swapTheButterfly({1, 4}, {1, 3}, mirrored, stripeWrapStage),
                      {.speech = {.text = "helpSW2", .box = "Tutorials/CombinationsBox"},
                       .okAfter = 1,
                       .okComesLater = true,
                       .board = BoardAccess::Closed,
                       .stages = {{stripeWrapStage, 2}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{stripeWrapStage, 0}},
            .fades = false};
}

Script helpNewRainbowCombination() {
    return {.name = "helpNewRainbowCombination",
            .skippable = true,
            .steps = {tapTheButterfly("Prefabs/GamePlay/HelpBox1", {}, rainbowCombinationStage),
                      swapTheButterfly({1, 3}, {1, 4}, {}, rainbowCombinationStage)},
            .ending = {.restartsHint = false},
            .finalStages = {{rainbowCombinationStage, 0}},
            .fades = false};
}

// Five in a row make a butterfly, which two taps turn, and which is then swapped.
Script HelpMatch5() {
    return {.name = "HelpMatch5",
            .steps = {{.ask = ask::swipe({3, 3}, {4, 3}),
                       .hand = mirrored,
                       .lit = {{4, 1}, {4, 2}, {4, 4}, {4, 5}},
                       .locked = {{4, 1}, {4, 2}, {4, 4}, {4, 5}, {3, 2}, {3, 4}, {2, 3}, {5, 3}},
                       .litControls = {objectivesControl},
                       .speech = {.text = "help51", .place = BoxPlace{{-0.35f, -2.5f}, {-0.35f, -2.5f}}},
                       .stages = {{"helpMatch5Stage", 1}}},
                      // Each tap turns the butterfly to the level's next colour, as any tap would: on this board the
                      // second is orange, where level 4's lesson makes it red, and the words say so.
                      {.ask = ask::tap({4, 3}, 2),
                       .hand = mirrored,
                       .locked = {{4, 2}, {3, 3}, {4, 4}, {5, 3}},
                       .speech = {.text = "help53Orange",
                                  .title = "help52",
                                  .picture = spritePicture("butterflyMain"),
                                  .scale = 0.8f,
                                  .pictureX = -1.72f,
                                  .place = BoxPlace{{0, 2}, {0, 2}}},
                       .stages = {{"helpMatch5Stage", 2}}},
                      {.pause = 0,
                       .ask = ask::swipe({4, 3}, {4, 4}),
                       .locked = {{4, 2}, {3, 3}, {3, 4}, {4, 5}, {5, 4}, {5, 3}},
                       .speech = {.text = "help54Orange", .place = BoxPlace{{0, 2.15f}, {0, 2.15f}}},
                       .board = BoardAccess::SwapsOnly,
                       .stages = {{"helpMatch5Stage", 4}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpMatch5Stage", 0}},
            .fades = false};
}

// An L of five makes a wrapped balloon, which a tap sets off; a card shows the L and the T. Before the card lie a
// T of five and a swap of its wrapped balloon, which only the entry "Start3" plays.
Script HelpMatchLT() {
    return {.name = "HelpMatchLT",
            .steps = {{.ask = ask::swipe({0, 8}, {1, 8}),
                       .hand = mirrored,
                       .lit = {{2, 8}, {3, 8}, {1, 6}, {1, 7}},
                       .locked = {{1, 6}, {1, 7}, {2, 8}, {3, 8}, {0, 7}},
                       .speech = {"helpLT1"},
                       .stages = {{"helpMatchLTStage", 1}}},
                      {.ask = ask::tapFirst({3, 8}),
                       .hand = mirrored,
                       .locked = {{3, 7}, {2, 8}, {4, 8}},
                       .speech = {"helpLT3", "helpLT2", spritePicture("Candy_6_Wrapper")},
                       .stages = {{"helpMatchLTStage", 2}}},
                      {.ask = ask::swipe({3, 1}, {4, 1}),
                       .hand = mirrored,
                       .lit = {{5, 1}, {6, 1}, {4, 0}, {4, 2}},
                       .locked = {{4, 0}, {4, 2}, {5, 1}, {6, 1}, {3, 0}, {3, 2}, {2, 1}},
                       .speech = {"helpLT1"},
                       .operation = "finish3Start4",
                       .dormant = true},
                      {.ask = ask::swipe({6, 1}, {6, 2}),
                       .hand = mirrored,
                       .lit = {{6, 3}, {6, 4}},
                       .locked = {{6, 3}, {6, 4}, {6, 0}, {7, 1}, {7, 2}, {5, 1}, {5, 2}},
                       .speech = {"helpLT4"},
                       .operation = "finish4End",
                       .dormant = true},
                      {.speech = {.text = "helpLT5", .box = "Tutorials/ShapesCard"},
                       .okAfter = 1,
                       .board = BoardAccess::Closed,
                       .stages = {{"helpMatchLTStage", 3}}}},
            .entries = {{"Start3", 2}},
            .finalStages = {{"helpMatchLTStage", 0}},
            .fades = false};
}

// Two swaps beside a gift, then the card of what a gift may hold, with the hand on a cell of the board. The entry
// "finish3Start4" puts a third swap in the card's place at once.
Script HelpSurprisePower() {
    return {.name = "HelpSurprisePower",
            .steps = {{.ask = ask::swipe({3, 1}, {4, 1}),
                       .lit = {{4, 0}, {4, 2}},
                       .locked = {{4, 0}, {4, 2}, {3, 0}, {3, 2}, {2, 1}, {5, 1}},
                       .speech = {"helpSU3", "helpSU1", spritePicture("Candy_4_Selected")},
                       .stages = {{"helpSurprisePowerStage", 1}}},
                      {.pause = 0,
                       .ask = ask::swipe({4, 0}, {5, 0}),
                       .lit = {{6, 0}, {7, 0}},
                       .locked = {{6, 0}, {7, 0}, {3, 0}, {4, 1}, {5, 1}},
                       .speech = {"helpSU3"},
                       .stages = {{"helpSurprisePowerStage", 2}}},
                      {.pause = 0.5f,
                       .ask = {.cells = {{7, 0}}},
                       .speech = {.text = "helpSU2", .box = "Tutorials/GiftBox"},
                       .okAfter = 1,
                       .okPulses = true,
                       .board = BoardAccess::Closed,
                       .stages = {{"helpSurprisePowerStage", 3}}},
                      {.pause = 0,
                       .ask = ask::swipe({2, 6}, {3, 6}),
                       .lit = {{3, 5}, {3, 7}},
                       .locked = {{3, 5}, {3, 7}, {2, 5}, {2, 7}, {1, 6}, {4, 6}},
                       .speech = {"helpSU3"},
                       .operation = "finish4End",
                       .dormant = true,
                       .waitsForBoard = false}},
            .entries = {{"finish3Start4", 3}},
            .finalStages = {{"helpSurprisePowerStage", 0}},
            .fades = false};
}

const Attachables rows{
    attachableScript(HelpMatch3, "HelpMatch3.xml"),
    attachableScript(HelpMatch4, "HelpMatch4.xml"),
    attachableScript(HelpRainbowMatch, "HelpRainbowMatch.xml"),
    attachableScript(HelpMatchSpecialWrap, "HelpMatchSpecialWrap.xml"),
    attachableScript(HelpMatchStripeWrap, "HelpMatchStripeWrap.xml"),
    attachableScript(helpNewRainbowCombination, "helpNewRainbowCombination.xml"),
    attachableScript(HelpMatch5, "HelpMatch5.xml"),
    attachableScript(HelpMatchLT, "HelpMatchLT.xml"),
    attachableScript(HelpSurprisePower, "HelpSurprisePower.xml"),
};

}  // namespace
}  // namespace puffmere
