// The desktop's own message box, for a failure that a player who started the game from a menu would otherwise never
// see, since it reaches only the terminal.
#pragma once

#include <string>

namespace engine {

// Waits until the player closes it. False where there is no desktop to show it on.
bool showErrorBox(const std::string& title, const std::string& message);

}  // namespace engine
