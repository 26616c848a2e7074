// Entering a level, touching its board and waiting for it: what the driver's board commands and the bot are made of.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "level/cell_pos.h"

namespace puffmere::driver {

struct LevelFile {
    std::string name;
    std::string text;
};

// Leaves whatever is on screen for that regular level, and returns when its board is built or has been given up.
void enterLevel(int number, std::optional<LevelFile> document = {});

// These throw if there is no such cell.
void tapCell(CellPos cell);
void swipe(CellPos from, CellPos to);

// What waits for the player.
enum class Rest { Board, Lesson, Popup, Screen };

// Runs frames until something does, and a board has had the time to come to rest. Throws if nothing ever does.
// It also returns, at once, when `enough` says so.
Rest settle(const std::function<bool()>& enough = {});

// The board would take a move in this frame.
bool takesMove();

}  // namespace puffmere::driver
