// The bot: it plays the open level through real touches, from what a player can see, and without powers.
#pragma once

#include <cstdint>
#include <limits>

#include "drive/board_report.h"

namespace puffmere::bot {

// The bot's chance is its own, so that what it ponders never changes what falls next.
void seedGameAndBot(std::uint64_t seed);

struct Orders {
    int moves = std::numeric_limits<int>::max();
    bool checksBoard = true;
    bool waitsForResult = true;  // otherwise it stops as soon as the level is won or lost
    // Then it taps to skip. With few colours, a finale's cascades can make new specials for minutes.
    float patienceWithFinale = 120;
    std::vector<void (*)(Random&)> mischief;  // for trials; see mischief.h
};

struct Game {
    driver::Standing standing = driver::Standing::Playing;
    int moves = 0;
    int left = 0;  // moves or seconds, before a finale uses them up
    double seconds = 0;
    bool startedAtRest = true;  // nothing matched or was shuffled before its first touch
    int playedScore = 0;        // after its last move, without what a finale adds
    // At the end of each move: the score and a fingerprint of the board, which the same seed must give again.
    std::vector<std::string> trace;
};

// Follows any tutorial and closes any popup in its way; a rescue stays on offer. Throws when the game hangs, when it
// leaves the player without a move, and when audit() finds a fault.
Game play(const Orders& orders = {});

}  // namespace puffmere::bot
