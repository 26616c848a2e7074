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
// The score leagues of the player who leaves the device are kept on it, under their account, and those that the
// arriving player left here are theirs again in `next`: a tournament still running, a final list still to be read
// and a prize still to be paid wait for the player who won them.
void handOverLeagues(StoredProfile& next, std::string_view leaving, std::string_view arriving);

}  // namespace puffmere
