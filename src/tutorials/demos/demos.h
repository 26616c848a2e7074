// The demonstrations that a player can act out: six scripts, each for a family of rules, told apart by what they are
// given. The help viewer's pages and the level's demonstration popups are all made of them.
#pragma once

#include "tutorials/demos/demo_player.h"

namespace puffmere::demos {

// A swap lines up three balloons, which burst; or four, which leave a striped balloon that the hand fires.
DemoScript line(int length);

// Five balloons meet in an L or a T, and leave a bomb balloon, which clears the square around it. Or the bomb balloon
// is there already, and goes off.
enum class Shape { L, T, Bomb };
DemoScript shape(Shape shape);

// A line of five leaves the colour balloon, which the hand colours and swaps, and which sends butterflies out.
DemoScript colourBalloon();

// A match, and what it does to what stands beside it or under it.
enum class Blocker { WallNut, Wire, Stick, Jelly, Slime };
// A popup shows only the cells that take part; a page of the help viewer shows more of the board.
enum class Room { Popup, Page };
DemoScript blocker(Blocker blocker, Room room);

// Two matches beside a bug, the second of which sends it off.
enum class Bug { Angel, Devil };
DemoScript bug(Bug bug);

// The conveyor lines shift a column and then a row, on a board of three cells across or of five.
DemoScript conveyor(int side);

}  // namespace puffmere::demos
