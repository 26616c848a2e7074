// What must hold whenever the board is at rest. Tests and the bot ask after every move.
#pragma once

#include <string>
#include <vector>

namespace puffmere {

// One line for each fault: a piece in two places, a listed piece that is gone, or a picture that differs from what
// the cells hold. Pieces must have had the time to land, and destroyed ones to vanish.
std::vector<std::string> checkBoard();

}  // namespace puffmere
