// Whole games by the bot, many at once. Each has a process, a new player and a seed of its own, so its verdict depends
// on nothing else, and a crash is just another fault.
#pragma once

#include <functional>

#include "bot/bot.h"
#include "drive/level_play.h"

namespace puffmere::bot {

struct Attempt {
    int level = 1;                              // played by someone who has just reached it
    std::optional<driver::LevelFile> document;  // in place of the level's own
    std::uint64_t seed = 1;
    Orders orders;
    // For playAll: further games by the same player, on the next seeds, until one has a fault. They cost far less than
    // a process each, but only the first can be repeated by itself.
    int games = 1;
};

struct Verdict {
    std::string fault;  // a hang, a crash, a counted error or a broken board; the rest then means nothing
    bool won = false;
    int moves = 0;
    int left = 0;  // moves or seconds, when the level was decided
    int score = 0;
    int stars = 0;
    double seconds = 0;  // of the game's time
    bool startedAtRest = true;
    int playedScore = 0;
    std::vector<std::string> trace;  // as the game's
};

// In this process, in which the game has not booted.
Verdict play(const Attempt& attempt);

// For a process in which the game never boots. `report` hears of each attempt's games when it has ended; the
// attempts end in no fixed order.
void playAll(std::size_t count, const std::function<Attempt(std::size_t index)>& attemptAt, unsigned processes,
             const std::function<void(std::size_t index, const Verdict&)>& report);

}  // namespace puffmere::bot
