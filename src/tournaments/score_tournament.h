// The blast and the star tournament, in which players are ranked by what they collect.
#pragma once

#include "app/core/prelude.h"

namespace puffmere {

// PENDING(tournaments): nothing starts one yet.
struct ScoreTournament {
    bool isTournamentStarted = false;
    int TournamentTotalScore = 0;
    int UserRank = 0;

    void IncreamentTournamentScore(int /*score*/) {}
};

// The star tournament's own show for a star earned in a level, which ends on that star of the bar.
struct StarTournament_Gameplay {
    static void play(Object& /*levelScreen*/, Object& /*gameplayStar*/) {}  // PENDING(tournaments)
};

inline ScoreTournament& blastTournament() {
    static ScoreTournament tournament;
    return tournament;
}

inline ScoreTournament& starTournament() {
    static ScoreTournament tournament;
    return tournament;
}

}  // namespace puffmere
