// The blast and the star tournament, in which players are ranked by what they collect.
#pragma once

#include "app/core/prelude.h"

namespace puffmere {

enum class TournamentScreen { Start = 0, Close = 1, Win = 2 };

// PENDING(tournaments): nothing starts one yet.
struct ScoreTournament {
    bool isFirstLevelCompleted = false;
    bool isTournamentStarted = false;
    int TournamentTotalScore = 0;
    int UserRank = 0;

    // Which popups are due on the map.
    bool doShowRewardScreen = false;
    bool doShowStartScreen = false;
    bool ShowLeaderBoardAfterDelayon = false;
    bool doShowCloseScreen = false;
    // The result may be shown; the map clears this when it asks for it.
    bool isRewardpopupViewed = false;

    Event<TournamentScreen> OnTournamentScreenStatus;
    // With whether the player takes part in one that is running.
    Event<bool> OnTournamentDataFetched;

    void IncreamentTournamentScore(int points) { TournamentTotalScore += points; }  // PENDING(tournaments)
};

// The star tournament's own show for a star earned in a level, which ends on that star of the bar.
struct StarTournament_Gameplay {
    static void play(Object& /*levelScreen*/, Object& /*gameplayStar*/) {}  // PENDING(tournaments)
};

inline ScoreTournament& blastTournament() {
    static engine::PerRun<ScoreTournament> tournament;
    return *tournament;
}

inline ScoreTournament& starTournament() {
    static engine::PerRun<ScoreTournament> tournament;
    return *tournament;
}

}  // namespace puffmere
