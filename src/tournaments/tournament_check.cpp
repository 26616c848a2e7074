/*
 * Starts the search for timed, score and trophy events once the cloud has answered; when it
 * reports not ready, nothing is looked for.
 */
#include "tournaments/tournament_check.h"

#include "backend/cloud_player.h"
#include "core/profile.h"
#include "tournaments/event_fetch.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
void CheckForTournaments() {
    whenCloudReady({}, [](bool ready) {
        if (!ready) return;
        // Read inside the callback, so it is the level after the wait and not the one at the call.
        const int level = profile().LastUnlockedLevel;
        checkForTimedEvents(level);
        for (const League league : leagues) scoreTournament(league).CheckForTournament();
        checkForTrophyTournament(level);
    });
}

void checkScoreTournaments() {
    for (const League league : leagues) {
        if (scoreTournament(league).state() != ScoreTournamentState::None) continue;
        whenCloudReady({}, [league](bool ready) {
            if (ready) scoreTournament(league).CheckForTournament();
        });
    }
}

}  // namespace puffmere
