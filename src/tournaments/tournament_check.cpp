#include "tournaments/tournament_check.h"

#include "app/core/profile.h"
#include "backend/event_fetch.h"
#include "tournaments/score_tournament.h"

namespace puffmere {

void CheckForTournaments() {
    const int level = profile().LastUnlockedLevel;
    checkForTimedEvents(level);
    for (const League league : leagues) scoreTournament(league).CheckForTournament();
    checkForTrophyTournament(level);
}

}  // namespace puffmere
