// The way into the game, for the window, the driver and the tests alike.
#pragma once

#include <optional>

#include "engine/sdl/window.h"
#include "save/stored_profile.h"

namespace puffmere {

// The game's window as the desktop opens it: of that size, or else the design size.
engine::Window::Options gameWindow(std::optional<engine::Vec2> size);

// Opens the first scene. The data folder, the screen's size and the seed are set before; frames follow.
void boot();

// Another player's progress in place of this one's, for an account switch or a restore: at the end of the frame the
// run ends, `next` is stored in place of the player's files and preferences, and the game starts again at the title,
// loading everything from it. The device's own switches stay, and so do the window, the sound and the clocks.
void replaceProfile(StoredProfile next);

}  // namespace puffmere
