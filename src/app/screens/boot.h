// The way into the game, for the window, the driver and the tests alike.
#pragma once

namespace puffmere {

// Opens the first scene. The data folder, the screen's size and the seed are set before; frames follow.
void boot();

}  // namespace puffmere
