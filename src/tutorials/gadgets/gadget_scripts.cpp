// The pieces of the campaign's second quarter, from the robot to the mine.
#include "tutorials/runner/board_pictures.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// Most of these cards are smaller in a landscape window.
Speech card(std::string_view text, std::string_view title, Picture picture, BoxPlace place) {
    // The reduced scale is only a default: the caller gets the Speech by value and can clear it,
    // as helpPowerBreaker does for its second card.
    return {.text = text, .title = title, .picture = std::move(picture), .landscapeScale = 0.8f, .place = place};
}

Speech robotCard(std::string_view text, Colour colour, BoxPlace place) {
    // The three robot cards share a title and a template, and differ in text, colour and place.
    // The colour goes into the template as its number.
    return card(text, "txt_bot_object", templatePicture("Pieces/Robot", {{"colour", number(colour)}, {"way", "Up"}}),
                place);
}

Script HelpRobot() {
    // Cells are {row, column}. In each step `locked` holds the lit cells and also the neighbours
    // of both swiped cells, so neither can be swapped another way. For the swipe from (4,5) to
    // (4,6) those are (4,4), (3,5) and (5,5) on one side, and (3,6), (5,6) and (4,7) on the other.
    // Moving the swipe means working out this list again. The stage counter runs 1, 2, 3 and goes
    // back to 0 at the end.
    return {.name = "HelpRobot",
            .level = 946,
            .steps = {{.ask = ask::swipe({4, 5}, {4, 6}),
                       .hand = {.fromAbove = true},
                       .lit = {{5, 6}, {6, 6}, {7, 7}, {4, 2}, {2, 4}},
                       .locked = {{5, 6}, {6, 6}, {7, 7}, {4, 2}, {2, 4}, {4, 4}, {3, 5}, {5, 5}, {3, 6}, {4, 7}},
                       .speech = robotCard("txt_BalloonBot_help2", Colour::Blue,
                                           {.portrait = {0, 3.1f}, .landscape = {2.2f, 2}}),
                       .stages = {{"helpRobotStage", 1}}},
                      {.ask = ask::swipe({2, 2}, {3, 2}),
                       .lit = {{2, 1}, {2, 3}},
                       .locked = {{2, 1}, {2, 3}, {1, 2}, {3, 1}, {3, 3}, {4, 2}},
                       .speech = robotCard("txt_BalloonBot_help3", Colour::Yellow,
                                           {.portrait = {0, -2}, .landscape = {2.3f, 2}}),
                       .stages = {{"helpRobotStage", 2}}},
                      {.ask = ask::swipe({4, 4}, {4, 5}),
                       .hand = {.fromAbove = true},
                       .lit = {{5, 5}, {6, 5}},
                       .locked = {{5, 5}, {6, 5}, {4, 3}, {3, 4}, {5, 4}, {3, 5}, {4, 6}},
                       .speech = robotCard("txt_BalloonBot_help4", Colour::Green,
                                           {.portrait = {0, 2.5f}, .landscape = {2.3f, 2}}),
                       .stages = {{"helpRobotStage", 3}}}},
            .finalStages = {{"helpRobotStage", 0}}};
}

Script HelpColorGenerator() {
    const Picture bottle = templatePicture("Pieces/ColourGenerator", {{"colour", number(Colour::Purple)}}, 1.1f);
    // The match forms where the swipe starts, not where it ends: (3,3), (4,3) and (5,3) make a
    // column once the balloon from (4,4) has come over to (4,3).
    return {.name = "HelpColorGenerator",
            .level = 1006,
            .steps = {{.ask = ask::swipe({4, 3}, {4, 4}),
                       .lit = {{3, 3}, {5, 3}, {4, 2}},
                       .locked = {{3, 3}, {5, 3}, {4, 2}, {3, 4}, {4, 5}, {5, 4}},
                       .speech = card("txtSprayHelp", "txtSprayName", bottle,
                                      {.portrait = {0, 3.1f}, .landscape = {2.2f, 2}}),
                       .stages = {{"helpColorGeneratorStage", 1}}}},
            .finalStages = {{"helpColorGeneratorStage", 0}}};
}

Script HelpPositiveArea() {
    const Picture pattern = templatePicture("Tutorials/Tile", {{"sprite", "Positive-area-pattern"}}, 1.25f);
    // The balloon from (3,4) drops in between the lit (4,3) and (4,5) and makes a row of three.
    // Those two are also side neighbours of the swipe's end, so with the other four neighbours
    // `locked` comes to six cells.
    return {.name = "HelpPositiveArea",
            .level = 1096,
            .steps = {{.ask = ask::swipe({3, 4}, {4, 4}),
                       .lit = {{4, 3}, {4, 5}},
                       .locked = {{4, 3}, {4, 5}, {2, 4}, {3, 3}, {3, 5}, {5, 4}},
                       .speech = card("txtOasisHelp", "txtOasisName", pattern,
                                      {.portrait = {0, 3.1f}, .landscape = {-3.2f, 2}}),
                       .stages = {{"helpPositiveAreaStage", 1}}}},
            .finalStages = {{"helpPositiveAreaStage", 0}}};
}

Script HelpSpreadJam() {
    const Picture jam = templatePicture("Tutorials/Tile", {{"sprite", "jam"}}, 1.25f);
    // Only (3,3) and (3,5) join the swiped balloon in a row. The three cells of row 4 are lit to
    // be seen, and are locked too, though only (4,4) touches the swipe.
    return {.name = "HelpSpreadJam",
            .level = 1216,
            .steps = {{.ask = ask::swipe({2, 4}, {3, 4}),
                       .hand = {.fromAbove = true},
                       .lit = {{3, 3}, {3, 5}, {4, 3}, {4, 4}, {4, 5}},
                       .locked = {{3, 3}, {3, 5}, {4, 3}, {4, 4}, {4, 5}, {1, 4}, {2, 3}, {2, 5}},
                       .speech = card("txtSpreadJamHelp", "txtSpreadJamName", jam,
                                      {.portrait = {0, 4}, .landscape = {-3.2f, 2}}),
                       .stages = {{"helpSpreadJamStage", 1}}}},
            .finalStages = {{"helpSpreadJamStage", 0}}};
}

Script helpMysteryObj() {
    const Picture spinner = templatePicture("Pieces/Mystery", {{"colour", number(Colour::Pink)}});
    // The balloon that comes back from (3,4) to (3,3) completes column 3 below the lit (1,3) and
    // (2,3). When the lesson ends, the idle hint is not started again.
    return {.name = "helpMysteryObj",
            .level = 1366,
            .steps = {{.ask = ask::swipe({3, 3}, {3, 4}),
                       .lit = {{1, 3}, {2, 3}},
                       .locked = {{1, 3}, {2, 3}, {3, 2}, {4, 3}, {4, 4}, {3, 5}, {2, 4}},
                       .speech = card("txtSpinnerHelp1", "txtSpinner", spinner,
                                      {.portrait = {0, -2.75f}, .landscape = {-2.2f, -2}}),
                       .stages = {{"helpMysteryObjStage", 1}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpMysteryObjStage", 0}}};
}

Script helpPowerCharger() {
    // The swipe starts in row 0, which has no row above it, so (0,4) has only two other neighbours
    // to lock. The picture is taken from the piece at (3,4), which is also lit: if the level's
    // piece moves, the picture, `lit` and `locked` must change together.
    return {.name = "helpPowerCharger",
            .level = 1516,
            .steps = {{.ask = ask::swipe({0, 4}, {1, 4}),
                       .lit = {{1, 3}, {1, 5}, {3, 4}},
                       .locked = {{1, 3}, {1, 5}, {3, 4}, {0, 3}, {0, 5}, {2, 4}},
                       .speech = card("txtPowerChargerDesc", "txtPowerChargerName", piecePicture({3, 4}),
                                      {.portrait = {0, -2}, .landscape = {0, -1.4f}}),
                       .stages = {{"helpPowerChargerStage", 1}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpPowerChargerStage", 0}}};
}

Script helpPowerBreaker() {
    const Speech first =
        card("txtPowerBreaker", "txtPowerBreakerName", templatePicture("Pieces/PowerBreaker", {}, 1.1f),
             {.portrait = {0, -2}, .landscape = {0, -1.4f}});
    // The second stands lower, and at its full size in either shape of the window.
    Speech second = first;
    // `second` is a copy of `first` and brings the 0.8 of card() with it. Without the reset it
    // would be shrunk in landscape too.
    second.landscapeScale.reset();
    // The whole place is replaced, so both window shapes have to be given here, even where only
    // one is to change.
    second.place = BoxPlace{.portrait = {0, -2.3f}, .landscape = {-3.42f, -1.5f}};
    // The swipe completes four in column 4, from (0,4) to (3,4). The next step taps (3,4) and not
    // (2,4), where the swipe ended, because the special made there falls one cell when the balloon
    // below it bursts. The two steps therefore depend on each other's cells.
    return {.name = "helpPowerBreaker",
            .level = 1666,
            .steps = {{.ask = ask::swipe({2, 3}, {2, 4}),
                       .hand = {.fromAbove = true},
                       .lit = {{0, 4}, {1, 4}, {3, 4}, {3, 3}, {3, 5}},
                       .locked = {{0, 4}, {1, 4}, {3, 4}, {3, 3}, {3, 5}, {1, 3}, {2, 2}, {2, 5}},
                       .speech = first,
                       .stages = {{"helpPowerBreakerStage", 1}}},
                      {.ask = ask::tap({3, 4}),
                       .lit = {{3, 1}, {3, 3}, {3, 5}, {3, 7}},
                       .locked = {{2, 4}, {4, 4}},
                       .speech = second,
                       .stages = {{"helpPowerBreakerStage", 2}}}},
            .ending = delayedEnding,
            .finalStages = {{"helpPowerBreakerStage", 0}}};
}

Script help5LayerObject() {
    // The match is column 5, from (2,5) to (4,5), made by the balloon that comes from (3,6). The
    // lit cells of column 4 stand beside it. The stage counter is "help5LayerStage", which is not
    // the script's name with "Stage" added, as it is for the other seven, so it cannot be worked
    // out from the name.
    return {.name = "help5LayerObject",
            .level = 1816,
            .steps = {{.ask = ask::swipe({3, 5}, {3, 6}),
                       .lit = {{2, 5}, {4, 5}, {2, 4}, {3, 4}, {4, 4}},
                       .locked = {{2, 5}, {4, 5}, {2, 4}, {3, 4}, {4, 4}, {2, 6}, {3, 7}, {4, 6}},
                       .speech =
                           card("txtBalloonBombDesc", "txtBalloonBombTitle", templatePicture("Pieces/Mine", {}, 1.15f),
                                {.portrait = {0, -2.5f}, .landscape = {0, -2}}),
                       .stages = {{"help5LayerStage", 1}}}},
            .ending = delayedEnding,
            .finalStages = {{"help5LayerStage", 0}}};
}

}  // namespace

// The functions above can be reached only through this list, so a new script has to be added here
// as well. The scripts are built afresh at each call and stand in rising order of level, from 946
// to 1816.
std::vector<Script> gadgetScripts() {
    return {HelpRobot(),      HelpColorGenerator(), HelpPositiveArea(), HelpSpreadJam(),
            helpMysteryObj(), helpPowerCharger(),   helpPowerBreaker(), help5LayerObject()};
}

}  // namespace puffmere
