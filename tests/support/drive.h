// The driver's commands, for tests that play the game as a person would.
#pragma once

#include "drive/commands.h"
#include "support/test.h"

namespace puffmere {

using driver::Json;

// Runs commands, one a line, in this process. One that is not ok fails the test and ends it. Gives the last answer.
Json drive(std::string_view script);

// The rows of one of the cloud's tables, as this process's game reads them: those that the filter lets through
// ("Unique_Id=..."), if one is given.
Json rows(std::string_view table, std::string_view filter = "");

// Every text that a `ui` answer shows, one a line.
std::string shownTexts(const Json& ui);

// Runs the puffmere-drive program on a data folder, for what must survive a restart. Gives every answer, and fails
// the test unless the program exits with `expectedStatus`.
std::vector<Json> driveProgram(const std::filesystem::path& data, std::string_view script,
                               std::string_view options = "", int expectedStatus = 0);

// Runs the puffmere-drive program with the game told to kill itself at the kill point `point`, as a power cut would;
// true when it died there.
bool killedAt(const std::filesystem::path& data, std::string_view script, std::string_view options, const char* point);

// What an operator does on the cloud in a cloud folder, from a device of their own. Gives the last answer.
Json operatorSays(const std::filesystem::path& cloud, std::string_view script);

// The rows of one of the cloud's tables, those that the filter lets through ("Unique_Id=..."), if one is given.
Json cloudRows(const std::filesystem::path& cloud, std::string_view table, std::string_view filter = "");

// The cloud's one profile row; the test fails unless there is exactly one.
Json profileRow(const std::filesystem::path& cloud);

// A player at `level` buys the shop's pack of 100 coins, then refills their lives on that level `refills` times, each
// for 10 coins: a script for the driver, whose answers hold the state after the purchase (the 12th) and at the end (the
// last).
std::string buysCoinsThenRefills(int level, int refills);
// Its parts: a buy from a row of the shop (row 1 holds 30 coins, row 2 100), and refills of the lives on a level, each
// closing what it opened.
std::string buysCoins(int row);
std::string refillsLives(int level, int refills);

}  // namespace puffmere
