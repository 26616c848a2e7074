// How long a level lasts, and the scores that earn its stars.
#pragma once

#include <array>

namespace puffmere {

enum class LevelMode { Moves, Time };

struct GeneralSettings {
    LevelMode mode = LevelMode::Moves;
    int moves = 0;    // at least 1; the board is given the number that startingMoves() makes of it
    int seconds = 0;  // at least 1 on a timed level
    std::array<int, 3> starTarget{10000, 30000, 50000};

    // What a +time or +moves balloon gives when it has no value of its own.
    int extraTime = 5;
    int extraMove = 5;
    bool operator==(const GeneralSettings&) const = default;
};

}  // namespace puffmere
