// What is noted and reported when a level starts.
#pragma once

namespace puffmere {

void logLevelStart();

// Blasts count for the running blast tournament only in a level that has not been won before.
bool ShowTournamentParticle();

}  // namespace puffmere
