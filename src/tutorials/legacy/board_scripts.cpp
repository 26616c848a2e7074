// The earlier tutorials of what stands on the board, and of the moves.
#include "board/flow/hud.h"
#include "tutorials/attachable/attachable.h"
#include "tutorials/runner/board_pictures.h"

namespace puffmere {
namespace {

// A match beside licorice breaks it.
Script HelpObjectBreak() {
    return {.name = "HelpObjectBreak",
            .steps = {{.ask = ask::swipe({1, 3}, {2, 3}),
                       .lit = {{2, 1}, {2, 2}, {2, 4}, {2, 5}, {3, 2}, {3, 4}},
                       .locked = {{2, 1}, {2, 2}, {2, 4}, {2, 5}, {3, 2}, {3, 4}, {1, 2}, {1, 4}, {3, 3}},
                       .speech = {"helpOB2", "helpOB1", spritePicture("Licorice")},
                       .board = BoardAccess::SwapsOnly}}};
}

// What jelly is: the whole block of it is lit, and nothing on it can be touched until OK.
Script HelpJelly() {
    return {.name = "HelpJelly",
            .steps = {{.litAreas = {{{2, 1}, {5, 6}}},
                       .speech = {.text = "helpJ1",
                                  .title = "helpJ2",
                                  .picture = spritePicture("Jelly"),
                                  .translatesTitle = true},
                       .okAfter = 0,
                       .board = BoardAccess::Closed}}};
}

Object& movesCounter() { return hud().MovesContainer(); }

Script HelpMove() {
    return {.name = "HelpMove", .steps = {{.ask = ask::point(movesCounter), .speech = {"helpMoves"}, .okAfter = 0}}};
}

// The balloon at (1,1) gives more moves when it is matched; its own look is the picture.
Script HelpMoveAdd() {
    return {.name = "HelpMoveAdd",
            .steps = {{.ask = {.cells = {{1, 1}}},
                       .locked = {{1, 1}},
                       .speech = {.text = "helpMoveAdd", .picture = piecePicture({1, 1})},
                       .okAfter = 1}}};
}

const Attachables rows{
    attachableScript(HelpObjectBreak, "HelpObjectBreak.xml"),
    attachableScript(HelpJelly, "HelpJelly.xml"),
    attachableScript(HelpMove, "HelpMove.xml"),
    attachableScript(HelpMoveAdd, "HelpMoveAdd.xml"),
};

}  // namespace
}  // namespace puffmere
