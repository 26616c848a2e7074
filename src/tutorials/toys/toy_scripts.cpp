// The last pieces of the campaign, from the beetle to the rock.
#include "board/creatures/jumpers.h"
#include "board/setup/cell_fixtures.h"
#include "tutorials/runner/board_pictures.h"
#include "tutorials/runner/tutorial.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// The forced landing and the second step of the beetle's lesson share this cell. That step's
// swipe, from {1, 6} to {1, 5}, is written out by hand to suit it, so a new landing needs a new
// swipe, new lit cells and new locks.
constexpr CellPos beetleLanding{2, 4};
// Where most of these lessons stand their box: below what they light.
constexpr BoxPlace lowBox{.portrait = {0, -2.5f}, .landscape = {0, -2}};

// The second step lights and locks the landing cell before anyone can know where a free jump would
// end, so the jump must not be left to chance. This is done from `onStart` because the script
// itself is built once for all plays, while the landing has to be set anew for each.
void steerFirstJump(Tutorial& tutorial) {
    jumpers().scriptedLanding = beetleLanding;
    // Tied to the end and not to the first answer, so the landing also goes when the player skips
    // or gives up. The value is kept outside the tutorial and would otherwise outlast it.
    tutorial.untilEnd([] { jumpers().scriptedLanding.reset(); });
}

// The swipe to {1, 2} ends between the lit {1, 1} and {1, 3} and next to {2, 2}; the second, to
// {1, 5}, ends between {0, 5} and {2, 5}, and {2, 5} touches the landing cell. The locks take in
// the cells around both ends of the swipe: for the first step {0, 1} and {0, 3} beside its start,
// and the three lit ones around its target. When a swipe is moved, its lit cells and locks have to
// move with it.
Script helpBeetle() {
    const Picture beetle = templatePicture("Pieces/Jumper");
    return {.name = "helpBeetle",
            .level = 1966,
            .onStart = steerFirstJump,
            .steps = {{.ask = ask::swipe({0, 2}, {1, 2}),
                       .hand = {.fromAbove = true},
                       .lit = {{1, 1}, {1, 3}, {2, 2}},
                       .locked = {{1, 1}, {1, 3}, {2, 2}, {0, 1}, {0, 3}},
                       .speech = {.text = "txtMovingObjectHelp1",
                                  .title = "txtMovingObjectName",
                                  .picture = beetle,
                                  .landscapeScale = 0.8f,
                                  .place = lowBox},
                       .stages = {{"helpBeetleStage", 1}}},
                      {.ask = ask::swipe({1, 6}, {1, 5}),
                       .lit = {{0, 5}, {2, 5}, beetleLanding},
                       .locked = {{0, 5}, {2, 5}, beetleLanding, {0, 6}, {2, 6}, {1, 4}},
                       .speech = {.text = "txtMovingObjectHelp2",
                                  .title = "txtMovingObjectName",
                                  .picture = beetle,
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{.portrait = {0, -1.5f}, .landscape = {0, -1.3f}}},
                       .stages = {{"helpBeetleStage", 2}}}},
            .finalStages = {{"helpBeetleStage", 0}}};
}

// A single swipe brings the piece to {1, 4}, between {1, 3} and {1, 5}, with the three lit cells
// from {2, 3} to {2, 5} alongside. The counter goes from 1 to a final 2, where the other lessons
// here go back to 0, so code that reads it can tell this lesson's end from a level where it never
// began.
Script helpBeeInJar() {
    return {.name = "helpBeeInJar",
            .level = 2146,
            .steps = {{.ask = ask::swipe({0, 4}, {1, 4}),
                       .hand = {.fromAbove = true},
                       .lit = {{1, 3}, {1, 5}, {2, 3}, {2, 4}, {2, 5}},
                       .locked = {{1, 3}, {1, 5}, {2, 3}, {2, 4}, {2, 5}, {0, 3}, {0, 5}},
                       .speech = {.text = "txtBeeBottleHelp",
                                  .title = "txtBeeBottleName",
                                  .picture = templatePicture("Pieces/BeeInJar"),
                                  .landscapeScale = 0.8f,
                                  .place = lowBox},
                       .stages = {{"helpBeeInJarStage", 1}}}},
            .ending = delayedEnding,
            // It stays there for the rest of the level.
            .finalStages = {{"helpBeeInJarStage", 2}}};
}

void fixPlanes(Tutorial& tutorial) {
    help().teachingPlane = true;
    // Both steps need the flag, so it is cleared with the whole tutorial; `untilAnswered` would
    // drop it as soon as a step goes.
    tutorial.untilEnd([] { help().teachingPlane = false; });
}

// The two swipes work in opposite ways. The first carries its piece to {1, 3}, between the lit {1,
// 2} and {1, 4}. In the second the lit {2, 3} and {2, 5} lie on either side of the start, {2, 4},
// so what counts is the piece that comes back there from {3, 4}. The second box takes its picture
// from cell {2, 3}, not from a template, so that cell must hold the piece to be shown by then.
Script helpPlane() {
    const Picture trunk = templatePicture("Pieces/DoubleCounterBox", {}, 1.1f);
    return {.name = "helpPlane",
            .level = 2356,
            .onStart = fixPlanes,
            .steps = {{.ask = ask::swipe({0, 3}, {1, 3}),
                       .hand = {.fromAbove = true},
                       .lit = {{1, 2}, {1, 4}, {2, 3}, {3, 1}, {3, 5}},
                       .locked = {{1, 2}, {1, 4}, {2, 3}, {3, 1}, {3, 5}, {0, 2}, {0, 4}},
                       .speech = {.text = "txtToyTrunkHelp1",
                                  .title = "txtToyTrunkName",
                                  .picture = trunk,
                                  .landscapeScale = 0.8f,
                                  .place = lowBox},
                       .stages = {{"helpPlaneStage", 1}}},
                      {.ask = ask::swipe({2, 4}, {3, 4}),
                       .lit = {{2, 3}, {2, 5}},
                       .locked = {{2, 3}, {2, 5}, {1, 4}, {3, 5}, {3, 3}},
                       .speech = {.text = "txtToyTrunkHelp2",
                                  .title = "txtToyTrunkName",
                                  .picture = piecePicture({2, 3}),
                                  .landscapeScale = 0.8f,
                                  .place = lowBox},
                       .stages = {{"helpPlaneStage", 2}}}},
            .finalStages = {{"helpPlaneStage", 0}}};
}

// The first step lights the square from {2, 2} to {3, 3} as one area and locks its four cells one
// by one; the swipe's target, {1, 2}, touches it at {2, 2}. The second step relies on what the
// first leaves behind: {2, 3} and {3, 3}, two cells of that same square, now form a line with {4,
// 3}, where the swipe starts and the piece from {4, 4} arrives.
Script helpGummy() {
    const Picture gummy = fixturePicture({2, 2}, fixtureNames::gummy, 2);
    return {.name = "helpGummy",
            .level = 2566,
            .steps = {{.ask = ask::swipe({1, 1}, {1, 2}),
                       .hand = {.fromAbove = true},
                       .litAreas = {{{2, 2}, {3, 3}}},
                       .locked = {{2, 2}, {3, 2}, {2, 3}, {3, 3}, {1, 0}, {0, 1}, {2, 1}, {0, 2}, {1, 3}},
                       .speech = {.text = "txtAirBalloonHelp1",
                                  .title = "txtAirBalloonName",
                                  .picture = gummy,
                                  .landscapeScale = 0.8f,
                                  .place = lowBox},
                       .stages = {{"helpGummyStage", 1}}},
                      {.ask = ask::swipe({4, 3}, {4, 4}),
                       .lit = {{2, 3}, {3, 3}},
                       .locked = {{2, 3}, {3, 3}, {5, 3}, {4, 2}, {5, 4}, {4, 5}, {3, 4}},
                       .speech = {.text = "txtAirBalloonHelp2",
                                  .title = "txtAirBalloonName",
                                  .picture = gummy,
                                  .landscapeScale = 0.8f,
                                  .place = lowBox},
                       .stages = {{"helpGummyStage", 2}}}},
            .finalStages = {{"helpGummyStage", 0}}};
}

// Both steps work towards {2, 3}, from its two sides. The first swipe fills {2, 5} between {2, 4}
// and {2, 6}; the second brings a piece back from {3, 1} to {2, 1}, between {2, 0} and {2, 2}.
// Each of these lines ends next to {2, 3}, which is lit both times but not locked, as it borders
// neither end of a swipe.
Script helpShellGenerater() {
    return {.name = "helpShellGenerater",
            .level = 2776,
            .steps = {{.ask = ask::swipe({1, 5}, {2, 5}),
                       .lit = {{2, 4}, {2, 6}, {2, 3}},
                       .locked = {{0, 5}, {1, 4}, {1, 6}, {2, 4}, {2, 6}, {3, 5}},
                       .speech = {.text = "txtCopyShellHelp1",
                                  .title = "txtCopyShellName",
                                  .picture = piecePicture({2, 3}),
                                  .landscapeScale = 0.8f,
                                  .place = lowBox},
                       .stages = {{"helpShellG_cnt", 1}}},
                      {.ask = ask::swipe({2, 1}, {3, 1}),
                       .lit = {{2, 3}, {2, 0}, {2, 2}},
                       .locked = {{1, 1}, {2, 0}, {2, 2}, {3, 0}, {3, 2}, {4, 1}},
                       .speech = {.text = "txtCopyShellHelp2",
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{.portrait = {0.23f, 2.85f}, .landscape = {0.23f, -2.4f}}},
                       .stages = {{"helpShellG_cnt", 2}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpShellG_cnt", 0}}};
}

// The first swipe ends at {2, 3}, between {2, 2} and {2, 4} and above the lit cells of the 3
// group. The second ends at {0, 0}, in line with {1, 0} and {2, 0}. Its hand has a delay of its
// own, and its box has neither title nor picture.
Script HelpLockerObj() {
    return {.name = "HelpLockerObj",
            .level = 3001,
            .steps = {{.ask = ask::swipe({1, 3}, {2, 3}),
                       .hand = {.fromAbove = true},
                       .lit = {{2, 2}, {2, 4}, {2, 1}, {2, 5}, {3, 2}, {3, 3}, {3, 4}},
                       .locked = {{2, 2}, {2, 4}, {2, 1}, {2, 5}, {3, 2}, {3, 3}, {3, 4}, {0, 3}, {1, 2}, {1, 4}},
                       .speech = {.text = "txtToyBoxHelp1",
                                  .title = "txtToyBoxName",
                                  .picture = templatePicture("Pieces/Locker", {}, 1.1f),
                                  .scale = 0.9f,
                                  .place = BoxPlace{.portrait = {0, -2.6f}, .landscape = {-2.5f, -1.85f}},
                                  .popsIn = false},
                       .stages = {{"helpLockerStage", 1}}},
                      {.ask = ask::swipe({0, 1}, {0, 0}),
                       .hand = {.delay = 1, .fromAbove = true},
                       .lit = {{1, 0}, {2, 0}, {1, 1}, {3, 0}, {2, 1}},
                       .locked = {{1, 0}, {2, 0}, {1, 1}, {3, 0}, {2, 1}, {0, 2}},
                       .speech = {.text = "txtToyBoxHelp2", .place = BoxPlace{{0.23f, -2}, {0.23f, -2}}},
                       .stages = {{"helpLockerStage", 2}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpLockerStage", 0}}};
}

// The swipe ends at {4, 3}, between {4, 2} and {4, 4}. The lit {1, 1} and {1, 5} lie apart from it
// and are locked as well, though they border neither end of the swipe.
Script HelpBalloonEater() {
    return {.name = "HelpBalloonEater",
            .level = 3556,
            .steps = {{.ask = ask::swipe({3, 3}, {4, 3}),
                       .lit = {{4, 2}, {4, 4}, {1, 1}, {1, 5}},
                       .locked = {{4, 2}, {4, 4}, {1, 1}, {1, 5}, {2, 3}, {3, 2}, {3, 4}, {5, 3}},
                       .speech = {.text = "txtEaterHelp1",
                                  .title = "txtEaterName",
                                  .picture = templatePicture("Pieces/BalloonEater"),
                                  .scale = 0.8f,
                                  .place = BoxPlace{.portrait = {0, -3}, .landscape = {-3.75f, -1.85f}},
                                  .popsIn = false},
                       .stages = {{"helpBalloonEaterStage", 1}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpBalloonEaterStage", 0}}};
}

// The swipe ends at {1, 2}, between the lit {1, 1} and {1, 3}; the locks add {0, 1} and {0, 3},
// the cells on both sides of its start.
Script HelpRockCandy() {
    return {.name = "HelpRockCandy",
            .level = 4306,
            .steps = {{.ask = ask::swipe({0, 2}, {1, 2}),
                       .lit = {{1, 1}, {1, 3}},
                       .locked = {{0, 1}, {1, 1}, {0, 3}, {1, 3}},
                       .speech = {.text = "txtFoilBalloonHelp",
                                  .picture = spritePicture("Rock"),
                                  .scale = 0.8f,
                                  .place = BoxPlace{.portrait = {0, -3}, .landscape = {0, -1.3f}},
                                  .popsIn = false},
                       .stages = {{"helpRockStage", 1}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpRockStage", 0}}};
}

}  // namespace

// `levelScripts` calls this once and keeps the result, perhaps while some other level is open. The
// functions above must therefore only describe their lesson, and leave changes to the board to
// `onStart`. A script left out of this list is not started by its level number.
std::vector<Script> toyScripts() {
    return {helpBeetle(),         helpBeeInJar(),  helpPlane(),        helpGummy(),
            helpShellGenerater(), HelpLockerObj(), HelpBalloonEater(), HelpRockCandy()};
}

}  // namespace puffmere
