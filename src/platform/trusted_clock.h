// A clock that the user cannot set: it reads the wall clock once each time the machine starts, and from there counts
// the machine's own running time, across runs of the game.
#pragma once

#include <string>

namespace puffmere {

struct ClockReading {
    // Differs from one start of the machine to the next.
    std::string bootId;
    // Seconds since that start, sleep included.
    double uptime = 0;
    double wall = 0;
};

// UTC seconds since 1970. Its anchor is kept in the preference store.
double trustedTimeAt(const ClockReading& reading);

}  // namespace puffmere
