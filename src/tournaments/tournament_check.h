// The one place from which the events are looked for, once the player's levels are in step with the cloud: each kind
// resumes the event it holds or looks for a running one, by the player's progress.
#pragma once

namespace puffmere {

void CheckForTournaments();
// The same, unless it has run in this run and every kind still holds what it found.
void checkTournamentsWhenDue();

}  // namespace puffmere
