#include "tournaments/tournament_check.h"

#include "app/core/profile.h"
#include "backend/cloud_player.h"
#include "backend/event_fetch.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

// Once a run, and again once a score tournament has ended, so that the next can be joined.
engine::PerRun<bool> checked;

}  // namespace

void CheckForTournaments() {
    whenCloudReady({}, [](bool ready) {
        if (!ready) return;
        *checked = true;
        const int level = profile().LastUnlockedLevel;
        checkForTimedEvents(level);
        for (const League league : leagues) scoreTournament(league).CheckForTournament();
        checkForTrophyTournament(level);
    });
}

void checkTournamentsWhenDue() {
    bool due = !*checked;
    for (const League league : leagues) due |= scoreTournament(league).state() == ScoreTournamentState::None;
    if (due) CheckForTournaments();
}

}  // namespace puffmere
