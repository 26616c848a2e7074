// The stored state of the tournaments, as far as the rest of the game touches it.
#pragma once

#include <string>

#include "engine/core/event.h"

namespace puffmere {

// The map answers by refreshing its trophy marker, if it is the current screen or lies under the login screen.
inline engine::Event<> OnTrophyTournamentEnded;

void EndTrophyTournament();

// The prefix with "_trophy", "_blast" and "_gift" for those that are running; a location for analytics.
std::string CurrentRunningTournaments(std::string prefix);

}  // namespace puffmere
