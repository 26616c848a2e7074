// The trophy tournament: a streak of wins.
#pragma once

namespace puffmere {

class TrophyTournamentManager {
public:
    static TrophyTournamentManager& Instance() {
        static TrophyTournamentManager instance;
        return instance;
    }

    bool isTrophyRunning = false;
    int TrophyStatusCount = 0;
    bool isLossTrophy = false;

    void InitTrophyTournament() {}  // PENDING(tournaments)
};

}  // namespace puffmere
