// What a player's tournaments and events keep among the preferences: the events held and their ends, progress, runs
// and repeats, claims and counts still to report, the slots already played and the name shown to rivals. It is the
// player's own: another player who takes the device starts with none of it.
#pragma once

#include <string_view>

#include "save/stored_profile.h"

namespace puffmere {

bool isEventStateKey(std::string_view key);
// Leaves none of it in `next`.
void forgetEventState(StoredProfile& next);

}  // namespace puffmere
