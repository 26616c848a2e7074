// The special pieces that enter a level from the top: which, how many and how often.
#pragma once

#include <vector>

#include "level/from_top_id.h"
#include "level/number_series.h"

namespace puffmere {

struct FromTopEntry {
    FromTopId id = FromTopId::Butterfly;
    int count = 0;
    NumberSeries interval;  // in moves; for shells, in cascade steps
    bool operator==(const FromTopEntry&) const = default;
};

// The values that the pieces of one id take, whichever of its entries brings them.
struct FromTopCounter {
    FromTopId id = FromTopId::Butterfly;
    NumberSeries values;
    bool operator==(const FromTopCounter&) const = default;
};

struct FromTopSettings {
    std::vector<FromTopEntry> entries;
    std::vector<FromTopCounter> counters;  // an id that is not here, or has no values, takes its kind's default
    bool operator==(const FromTopSettings&) const = default;
};

}  // namespace puffmere
