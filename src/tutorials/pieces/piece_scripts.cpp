// The pieces and covers of the first thousand levels.
#include "tutorials/runner/interludes.h"
#include "tutorials/runner/step_view.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

// The swipe ends at {5, 6}, between the lit cells {5, 5} and {5, 7}. `locked` names the six cells
// around the swiped pair, and the lit {3, 8} besides. The title goes without `translatesTitle`, so
// only English shows it, and the picture makes `boxTemplate` choose HelpBox2. As in every script
// here, a step's stage is its number counted from 1, and `finalStages` names the same stage with
// 0, so a further step would take the next number.
Script HelpColorBlast() {
    return {.name = "HelpColorBlast",
            .level = 8,
            .skippable = true,
            .steps = {{.ask = ask::swipe({4, 6}, {5, 6}),
                       .lit = {{5, 5}, {5, 7}, {3, 8}},
                       .locked = {{5, 5}, {5, 7}, {4, 5}, {4, 7}, {3, 6}, {6, 6}, {3, 8}},
                       .speech = {.text = "helpCB4",
                                  .title = "helpCB2",
                                  .picture = spritePicture("Candy_7_Blast"),
                                  .place = BoxPlace{.portrait = {0, 3}, .landscape = {-2.2f, 1.6f}}},
                       .stages = {{"helpColorBlastStage", 1}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpColorBlastStage", 0}}};
}

// The end of the swipe, {2, 4}, fills the gap in the lit run of {2, 2}, {2, 3} and {2, 5}. `lit`
// and `locked` are separate lists: {2, 2}, {3, 3} and {3, 4} stand in `lit` alone. In landscape
// the box shows at 0.8 of its size at most, in portrait at the default of 1.
Script HelpGlassBreak() {
    return {.name = "HelpGlassBreak",
            .level = 28,
            .steps = {{.ask = ask::swipe({1, 4}, {2, 4}),
                       .lit = {{2, 3}, {2, 5}, {2, 2}, {3, 3}, {3, 4}},
                       .locked = {{2, 3}, {2, 5}, {0, 4}, {1, 3}, {1, 5}},
                       .speech = {.text = "helpBird2",
                                  .title = "helpBird1",
                                  .picture = spritePicture("bird-1"),
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{.portrait = {0, -2.4f}, .landscape = {0, -2}}},
                       .stages = {{"helpGlassBreakStage", 1}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpGlassBreakStage", 0}}};
}

// Each lit cell is locked here too, along with the other four around the swiped pair. The picture
// is a template of the world with `cellsAcross` left at 1, so one cell's width fills the frame.
Script HelpKeyLock() {
    return {.name = "HelpKeyLock",
            .level = 33,
            .steps = {{.ask = ask::swipe({1, 1}, {2, 1}),
                       .lit = {{2, 0}, {2, 2}, {4, 3}, {4, 4}},
                       .locked = {{2, 0}, {2, 2}, {1, 0}, {0, 1}, {1, 2}, {3, 1}, {4, 3}, {4, 4}},
                       .speech = {.text = "helpLK4",
                                  .title = "helpLK1",
                                  .picture = templatePicture("Tutorials/KeyAndLock"),
                                  .place = BoxPlace{{0, -2}, {0, -2}}},
                       .stages = {{"helpKeyLockStage", 1}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpKeyLockStage", 0}}};
}

// In the first step the lit {1, 2} and {1, 3} lead up to the cell where the swipe starts, {1, 4}.
// The second swipe starts where the first ended, at {1, 5}, and ends in the gap between the lit
// {2, 4} and {2, 6}, so the cells of both steps have to be changed together. The title is shown in
// every language. The second speech has neither title nor picture and so gets HelpBox1, and its
// hand stays out of sight for a second.
Script HelpSixLayer() {
    return {.name = "HelpSixLayer",
            .level = 136,
            .steps = {{.ask = ask::swipe({1, 4}, {1, 5}),
                       .lit = {{1, 2}, {1, 3}, {2, 2}, {2, 3}, {2, 4}},
                       .locked = {{1, 2}, {1, 3}, {0, 4}, {0, 5}, {1, 6}, {2, 5}},
                       .speech = {.text = "txt_multilayer_help2",
                                  .title = "txt_multilayer_help1",
                                  .picture = templatePicture("Cells/SixLayer"),
                                  .translatesTitle = true,
                                  .place = BoxPlace{{0, -1.7f}, {0, -1.7f}}},
                       .stages = {{"helpSixLayerStage", 1}}},
                      {.ask = ask::swipe({1, 5}, {2, 5}),
                       .hand = {.delay = 1},
                       .lit = {{2, 3}, {2, 4}, {2, 6}},
                       .locked = {{2, 6}, {1, 4}, {0, 5}, {1, 6}, {3, 5}},
                       .speech = {.text = "txt_multilayer_help3", .place = BoxPlace{{0.23f, -2}, {0.23f, -2}}},
                       .stages = {{"helpSixLayerStage", 2}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpSixLayerStage", 0}}};
}

// A rocket takes no tap itself. The tap fires the stripe above it, whose blast sets it off.
Script HelpRocket() {
    // The hand comes from above, so that it does not hide what lies below the tapped cell. In
    // portrait the box is wanted above the middle of the screen, in landscape below it. The second
    // step asks for no move and sets `okAfter` instead. It names its box because a speech without
    // a picture would otherwise get HelpBox1.
    return {.name = "HelpRocket",
            .level = 196,
            .steps = {{.ask = ask::tap({3, 4}),
                       .hand = {.fromAbove = true},
                       .lit = {{4, 4}},
                       .locked = {{2, 4}, {3, 5}, {3, 3}},
                       .speech = {.text = "helpRocket1",
                                  .title = "helpRocket0",
                                  .picture = spritePicture("objRocket"),
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{.portrait = {0, 3.2f}, .landscape = {0, -1.9f}}},
                       .stages = {{"helpRocketStage", 1}}},
                      {.lit = {{3, 4}, {4, 4}},
                       .locked = {{3, 4}},
                       .speech = {.text = "helpRocket2",
                                  .box = "Prefabs/GamePlay/HelpBox",
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{.portrait = {0, 2.9f}, .landscape = {0, -1.9f}}},
                       .okAfter = 1,
                       .stages = {{"helpRocketStage", 2}}}},
            .ending = {.restartsHint = false},
            .finalStages = {{"helpRocketStage", 0}}};
}

// The first swipe ends at {2, 2}, in the gap of the lit run from {2, 1} to {2, 4}, and the
// objectives are lit as well. In the second step the lit {4, 2} and {4, 4} stand on either side of
// the cell where the swipe starts. Title and picture wait for that step, so the first box is the
// plain HelpBox1. This script and the two after it leave `ending` at its default.
Script HelpParachute() {
    return {.name = "HelpParachute",
            .level = 481,
            .steps = {{.ask = ask::swipe({1, 2}, {2, 2}),
                       .lit = {{2, 1}, {2, 3}, {2, 4}, {1, 3}, {3, 3}},
                       .locked = {{1, 1}, {0, 2}, {3, 2}, {2, 1}, {2, 3}, {2, 4}},
                       .litControls = {objectivesControl},
                       .speech = {.text = "helpParachute1", .place = BoxPlace{{0, -2}, {0, -2}}},
                       .stages = {{"helpParachuteStage", 1}}},
                      {.pause = 0,
                       .ask = ask::swipe({4, 3}, {5, 3}),
                       .lit = {{4, 2}, {4, 4}, {3, 3}},
                       .locked = {{4, 2}, {4, 4}, {5, 2}, {5, 4}},
                       .speech = {.text = "helpParachute2",
                                  .title = "ParachuteTitle",
                                  .picture = spritePicture("objParachute"),
                                  .landscapeScale = 0.8f,
                                  .place = BoxPlace{.portrait = {0, 3}, .landscape = {0.75f, 2}}},
                       .stages = {{"helpParachuteStage", 2}}}},
            .finalStages = {{"helpParachuteStage", 0}}};
}

// These five cells are also in `lit` and `locked` of the first step of `HelpTNT`; a change to one
// list has to be made in the others.
Routine watchFuses(Ref<Tutorial> tutorial) { return watchCells(tutorial, {{1, 2}, {2, 2}, {5, 1}, {5, 3}, {6, 2}}); }

// The first swipe ends at {2, 5}, between the lit {2, 4} and {2, 6}; the other five lit cells are
// those of `watchFuses`. `after` holds that function itself and not a running routine, so nothing
// is watched until it is called with a tutorial. Of the five, only {1, 2} stays lit in the second
// step, whose tap is at {1, 7}.
Script HelpTNT() {
    return {.name = "HelpTNT",
            .level = 556,
            .steps = {{.ask = ask::swipe({1, 5}, {2, 5}),
                       .lit = {{2, 4}, {2, 6}, {1, 2}, {2, 2}, {5, 1}, {5, 3}, {6, 2}},
                       .locked = {{2, 4}, {2, 6}, {1, 2}, {2, 2}, {5, 1}, {5, 3}, {6, 2}, {0, 5}, {1, 6}},
                       .speech = {.text = "txtTNTHelp1", .place = BoxPlace{{0, -1.5f}, {0, -1.5f}}},
                       .keepsSpotlight = true,
                       .after = watchFuses,
                       .stages = {{"helpTNTStage", 1}}},
                      {.ask = ask::tap({1, 7}),
                       .lit = {{1, 2}},
                       .locked = {{1, 2}, {0, 7}, {2, 7}, {1, 6}},
                       .speech = {.text = "txtTNTHelp2", .place = BoxPlace{{0, -0.7f}, {0, -0.7f}}},
                       .stages = {{"helpTNTStage", 2}}}},
            .finalStages = {{"helpTNTStage", 0}}};
}

// Neither step has a speech, and without a text there is no box, so light and hand have to explain
// the move. In both steps the lit cells line up with the cell where the swipe starts, not with the
// one where it ends: {4, 0} and {6, 0} on either side of {5, 0}, then {1, 5} and {2, 5} leading up
// to {3, 5}.
Script HelpTeleporter() {
    return {.name = "HelpTeleporter",
            .level = 751,
            .steps = {{.ask = ask::swipe({5, 0}, {5, 1}),
                       .lit = {{4, 0}, {6, 0}},
                       .locked = {{4, 0}, {6, 0}, {4, 1}, {6, 1}, {5, 2}},
                       .stages = {{"helpTeleporterStage", 1}}},
                      {.pause = 0,
                       .ask = ask::swipe({3, 5}, {4, 5}),
                       .lit = {{1, 5}, {2, 5}},
                       .locked = {{1, 5}, {2, 5}, {3, 6}, {4, 6}, {5, 5}},
                       .stages = {{"helpTeleporterStage", 2}}}},
            .finalStages = {{"helpTeleporterStage", 0}}};
}

}  // namespace

// The scripts stand in the order of their levels, from 8 to 751. Their functions are local to this
// file, so a new one is reached from elsewhere only if it is added to this list.
std::vector<Script> pieceScripts() {
    return {HelpColorBlast(), HelpGlassBreak(), HelpKeyLock(), HelpSixLayer(),
            HelpRocket(),     HelpParachute(),  HelpTNT(),     HelpTeleporter()};
}

}  // namespace puffmere
