// The blast and the star tournament, in which players are ranked by what they collect.
#pragma once

namespace puffmere {

// PENDING(tournaments): nothing starts one yet.
struct ScoreTournament {
    bool isTournamentStarted = false;
    int TournamentTotalScore = 0;
    int UserRank = 0;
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
