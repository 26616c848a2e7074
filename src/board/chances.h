// Draws from the lists of chances that a level gives.
#pragma once

#include "level/weighted_list.h"
#include "prelude/prelude.h"

namespace puffmere {

// The list must not be empty.
template <class Id>
const Id& drawFrom(const WeightedList<Id>& chances) {
    return chances.pick([](int limit) { return rng().range(0, limit); });
}

}  // namespace puffmere
