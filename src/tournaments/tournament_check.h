// The one place from which the events are looked for, once the player's levels are in step with the cloud: each kind
// resumes the event it holds or looks for a running one, by the player's progress.
#pragma once

namespace puffmere {

void CheckForTournaments();
// The score tournaments' part of it, for those that hold none: a map that comes up finds the next one to join.
void checkScoreTournaments();

}  // namespace puffmere
