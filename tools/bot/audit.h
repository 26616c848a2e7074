// What must hold of a level that is being played, whenever its board is at rest.
#pragma once

#include <string>
#include <vector>

namespace puffmere::bot {

// The faults that checkBoard() finds, and those of the rules: counts that differ from the board or from the display,
// pieces that should have fallen, and lines that should have burst.
std::vector<std::string> audit();

}  // namespace puffmere::bot
