#include "tournaments/tournament_check.h"

#include "tournaments/score_tournament.h"

namespace puffmere {

void CheckForTournaments() {
    for (const League league : leagues) scoreTournament(league).CheckForTournament();
}

}  // namespace puffmere
