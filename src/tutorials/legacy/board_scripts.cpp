// The earlier tutorials of what stands on the board, and of the moves.
#include "board/flow/hud.h"
#include "board/help_state.h"
#include "tutorials/attachable/attachable.h"
#include "tutorials/runner/board_pictures.h"
#include "tutorials/runner/tutorial.h"

namespace puffmere {
namespace {

// A match beside licorice breaks it.
Script HelpObjectBreak() {
    return {.name = "HelpObjectBreak",
            .steps = {{.ask = ask::swipe({1, 3}, {2, 3}),
                       .lit = {{2, 1}, {2, 2}, {2, 4}, {2, 5}, {3, 2}, {3, 4}},
                       .locked = {{2, 1}, {2, 2}, {2, 4}, {2, 5}, {3, 2}, {3, 4}, {1, 2}, {1, 4}, {3, 3}},
                       .speech = {"helpOB2", "helpOB1", spritePicture("Licorice")},
                       .board = BoardAccess::SwapsOnly,
                       .stages = {{"helpObjectBreakStage", 1}}}},
            .finalStages = {{"helpObjectBreakStage", 0}},
            .fades = false};
}

// What jelly is: the whole block of it is lit, and nothing on it can be touched until OK. The entry "startStage1"
// shows a swap beside jelly instead.
Script HelpJelly() {
    return {.name = "HelpJelly",
            .steps = {{.litAreas = {{{2, 1}, {5, 6}}},
                       .speech = {.text = "helpJ1",
                                  .title = "helpJ2",
                                  .picture = spritePicture("Jelly"),
                                  .translatesTitle = true},
                       .okAfter = 0,
                       .board = BoardAccess::Closed},
                      {.pause = 0,
                       .ask = ask::swipe({5, 4}, {4, 4}),
                       .lit = {{4, 3}, {4, 5}, {4, 6}},
                       .locked = {{4, 3}, {4, 5}, {4, 6}, {6, 4}, {5, 5}, {5, 3}, {3, 4}},
                       .speech = {"helpJ3"},
                       .operation = "finish1End",
                       .dormant = true,
                       .waitsForBoard = false}},
            .entries = {{"startStage1", 1}},
            .fades = false};
}

Object& movesCounter() { return hud().MovesContainer(); }

// The hand bobs below the moves counter until the end, and the OK stands whole at once; where the level shows no
// counter, the box and its OK come all the same. The idle hint waits for the next move.
Script HelpMove() {
    Ask counter = ask::point(movesCounter);
    counter.showsWithoutControl = true;
    return {.name = "HelpMove",
            .steps =
                {{.ask = counter, .hand = {.bobs = true}, .speech = {"helpMoves"}, .okAfter = 0, .okComesLater = true}},
            .ending = {.restartsHint = false},
            .fades = false};
}

// The balloon at (1,1) gives more moves when it is matched; its own look stands in the gap of the text.
Script HelpMoveAdd() {
    return {.name = "HelpMoveAdd",
            .steps = {{.ask = {.cells = {{1, 1}}},
                       .locked = {{1, 1}},
                       .speech = {.text = "helpMoveAdd",
                                  .picture = piecePicture({1, 1}),
                                  .box = "Tutorials/InlinePictureBox"},
                       .okAfter = 1}},
            .fades = false};
}

// The level's finale, in a word.
Script HelpLevelFinale() {
    return {.name = "HelpLevelFinale",
            .onStart = [](Tutorial& tutorial) { tutorial.untilEnd([] { help().levelFinaleHelpDone = true; }); },
            .steps = {{.speech = {"helpSC"}, .okAfter = 1, .board = BoardAccess::Closed}},
            .ending = {.restartsHint = false},
            .fades = false};
}

// Five taps turn the teddy through the colours; two swaps then make matches of it and beside it. The entry "Start3"
// shows the first swap once more without a box.
Script HelpTeddy() {
    const std::vector<CellPos> aroundTheTeddy{{1, 2}, {2, 1}, {3, 2}, {2, 3}};
    const std::vector<CellPos> aroundTheSwap{{2, 1}, {2, 3}, {1, 2}, {3, 1}, {4, 2}, {3, 3}};
    return {.name = "HelpTeddy",
            .steps = {{.ask = ask::tap({2, 2}, 3),
                       .lit = {{2, 1}, {2, 3}},
                       .locked = aroundTheTeddy,
                       .speech = {.text = "helpTeddy1", .place = BoxPlace{{0, 2.3f}, {0, 2.3f}}},
                       .stages = {{"helpTeddyStage", 1}}},
                      {.ask = ask::tap({2, 2}, 2), .locked = aroundTheTeddy, .stages = {{"helpTeddyStage", 4}}},
                      {.ask = ask::swipe({2, 2}, {3, 2}),
                       .lit = {{2, 1}, {2, 3}},
                       .locked = aroundTheSwap,
                       .operation = "finish3Start4",
                       .dormant = true},
                      {.ask = ask::swipe({2, 2}, {3, 2}),
                       .lit = {{3, 1}, {3, 3}},
                       .locked = aroundTheSwap,
                       .speech = {.text = "helpTeddy3", .place = BoxPlace{{0.37f, -2.5f}, {0.37f, -2.5f}}},
                       .board = BoardAccess::SwapsOnly,
                       .stages = {{"helpTeddyStage", 6}}},
                      {.ask = ask::swipe({3, 4}, {4, 4}),
                       .lit = {{4, 3}, {4, 5}},
                       .locked = {{2, 4}, {3, 3}, {4, 3}, {5, 4}, {4, 5}, {3, 5}},
                       .speech = {.text = "helpTeddy4", .place = BoxPlace{{0.37f, 2}, {0.37f, 2}}},
                       .board = BoardAccess::SwapsOnly,
                       .stages = {{"helpTeddyStage", 7}}}},
            .entries = {{"Start3", 2}},
            .ending = {.delay = 0.5f, .restartsHint = false},
            .finalStages = {{"helpTeddyStage", 0}},
            .fades = false};
}

const Attachables rows{
    attachableScript(HelpObjectBreak, "HelpObjectBreak.xml"),
    attachableScript(HelpJelly, "HelpJelly.xml"),
    attachableScript(HelpMove, "HelpMove.xml"),
    attachableScript(HelpMoveAdd, "HelpMoveAdd.xml"),
    attachableScript(HelpLevelFinale, "HelpLevelFinale.xml"),
    attachableScript(HelpTeddy, "HelpTeddy.xml"),
};

}  // namespace
}  // namespace puffmere
