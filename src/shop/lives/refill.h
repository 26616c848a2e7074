// The rule by which lives come back, and the stored form of the moment from which it counts.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace puffmere {

// Steps of 100 ns; as a moment, since 1970-01-01 UTC.
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

inline constexpr std::chrono::minutes ENERGY_REFILL_TIMER_MINS{30};

struct Refill {
    int energy = 0;
    // When the period that earns the next life began.
    Ticks since{};

    bool operator==(const Refill&) const = default;
};

// Credits the whole periods that are over, and carries the rest. A clock that was set back begins the period anew.
Refill caughtUp(Refill refill, Ticks now);

// Ticks since the year 1 in decimal, with the top bit set. Reading also takes the unmarked ticks of a local time.
std::string stampText(Ticks moment);
std::optional<Ticks> parseStamp(std::string_view text);

}  // namespace puffmere
