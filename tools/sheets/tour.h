// Scripted walks through the game that stop wherever there is something to look at. See docs/content.md.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace puffmere::sheets {

// The names of the scripts in tools/sheets/tours/.
std::vector<std::string> tourNames();

// A film shows motion frame by frame, so one window and one language are enough for it.
bool isFilm(std::string_view tour);

// For a process in which the game has not booted. Throws at the first line that fails.
void walk(const std::string& tour, const std::function<void(const std::string& caption)>& look);

}  // namespace puffmere::sheets
