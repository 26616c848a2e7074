// The desktop's own message box, for a failure that a player who started the game from a menu would otherwise never
// see, since it reaches only the terminal.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// Waits until the player closes it. False where there is no desktop to show it on. The message is fitted to the box
// first (`fitToBox`), since a box wider or taller than the screen cannot be shown at all.
bool showErrorBox(const std::string& title, const std::string& message);

// The message wrapped at spaces to lines of at most `columns` characters; a word longer than a line, such as a path,
// keeps its head and its tail; beyond `lines` lines the rest is left out, marked by an ellipsis.
std::string fitToBox(std::string_view message, size_t columns = 80, size_t lines = 20);

}  // namespace engine
