// The driver's commands, for tests that play the game as a person would.
#pragma once

#include "drive/commands.h"
#include "support/test.h"

namespace puffmere {

using driver::Json;

// Runs commands, one a line, in this process. One that is not ok fails the test and ends it. Gives the last answer.
Json drive(std::string_view script);

// Every text that a `ui` answer shows, one a line.
std::string shownTexts(const Json& ui);

// Runs the puffmere-drive program on a data folder, for what must survive a restart. Gives every answer, and fails
// the test unless the program exits with `expectedStatus`.
std::vector<Json> driveProgram(const std::filesystem::path& data, std::string_view script,
                               std::string_view options = "", int expectedStatus = 0);

// Runs the puffmere-drive program with the game told to kill itself at the kill point `point`, as a power cut would;
// true when it died there.
bool killedAt(const std::filesystem::path& data, std::string_view script, std::string_view options, const char* point);

}  // namespace puffmere
