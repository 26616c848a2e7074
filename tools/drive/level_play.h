// Entering a level, touching its board and waiting for it: what the driver's board commands and the bot are made of.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/level_track.h"
#include "level/cell_pos.h"
#include "prelude/prelude.h"

namespace puffmere::driver {

struct LevelFile {
    std::string name;
    std::string text;
};

// Leaves whatever is on screen for the map, closes what it offers on arrival, and waits until it rests.
void showMap();
// The popups that the last showMap closed, in the order they were shown.
const std::vector<std::string>& closedOnArrivalAtTheMap();
// Leaves whatever is on screen for the map, and shows that track's episode there.
void showEpisode(LevelTrack track);
// Leaves whatever is on screen for the map, and enters that level of the track that it shows as its button and the
// booster screen's play do. Returns when its board is built; throws with the reader's reason if the game gave it up.
void enterLevel(int number, std::optional<LevelFile> document = {});

// The middle of that cell on the screen. Throws if there is no such cell.
Vec2 screenPointOf(CellPos cell);
// These throw if there is no such cell. A swipe also throws, and touches nothing, when something other than the board
// would take the touch, such as a lesson's speech box.
void tapCell(CellPos cell);
void swipe(CellPos from, CellPos to);
// The same finger wherever it lands: a player who swipes what a lesson covers.
void swipeOver(CellPos from, CellPos to);
// The cell of the open level under that point of the screen, if there is one.
std::optional<CellPos> cellUnder(Vec2 point);

// What waits for the player.
enum class Rest { Board, Lesson, Popup, Screen, Advert };
std::string_view nameOf(Rest rest);

// Runs frames until something does, and a board has had the time to come to rest. Throws if nothing ever does.
// It also returns, at once, when `enough` says so.
Rest settle(const std::function<bool()>& enough = {});

// The board would take a move in this frame.
bool takesMove();

}  // namespace puffmere::driver
