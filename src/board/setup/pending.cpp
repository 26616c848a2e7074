// What this folder does not do yet.
#include "board/setup/board_builder.h"
#include "board/setup/level_colours.h"

namespace puffmere {

// PENDING(setup)
Colour LevelColours::GetRandomCandyNo() { return randomColour(); }

// PENDING(setup)
Colour LevelColours::randomColour() const { return rng().pick(ColorComb); }

// PENDING(setup)
Routine BoardBuilder::initLevel() { co_return; }

}  // namespace puffmere
