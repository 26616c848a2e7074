// From games played with moves to spare to a level's allowance and stars.
#pragma once

#include <optional>
#include <span>

#include "levels/table.h"

namespace puffmere::levels {

// A hard level gets more, so that a few lucky games cannot hide that it is far harder than intended.
constexpr int attemptsFor(int winPercent) { return winPercent <= 50 ? 20 : winPercent <= 60 ? 15 : 10; }

// One such game.
struct Sample {
    std::uint64_t seed = 0;
    std::optional<int> needed;  // moves or seconds; nothing for a game that was lost or given up
    int score = 0;              // without the finale
};

// The allowance with which that share of the games is won; nothing when too few are won at all.
std::optional<int> allowanceFor(std::span<const Sample> samples, int winPercent, bool timed);

// Any win earns the first star, and about one in four the third.
std::array<int, 3> starsFor(std::span<const Sample> samples, int allowance, bool timed, bool forNewcomers = false);

}  // namespace puffmere::levels
