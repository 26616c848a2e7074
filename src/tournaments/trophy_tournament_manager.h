// The trophy tournament: a streak of wins.
#pragma once

#include "engine/core/event.h"
#include "engine/core/run_state.h"
#include "events/reward.h"

namespace puffmere {

struct TrophyTournament {
    // What each trophy gives at the start of a level, the first trophy first.
    std::vector<RewardList> reward;
};

class TrophyTournamentManager {
public:
    static TrophyTournamentManager& Instance() {
        static engine::PerRun<TrophyTournamentManager> instance;
        return *instance;
    }

    // With true when it starts or is restored, with false when it ends.
    static inline engine::Event<bool> TrophyTournamentStartStopEvent;

    bool isfromEpisodeScreen = false;
    bool isTrophyRunning = false;
    int TrophyStatusCount = 0;
    bool isLossTrophy = false;
    TrophyTournament CurrentTournamentDetails;

    // The stored streak; TrophyStatusCount is the one that the player has been shown.
    int GetTrophyStatus() const { return 0; }                       // PENDING(tournaments)
    int GetCurrentTrophyNO(bool /*isUpdated*/) const { return 0; }  // PENDING(tournaments)
    bool isTrophyStateChanged() const { return false; }             // PENDING(tournaments)
    // A streak is running, and the level about to be played is the newest.
    bool isTrophyProgressStart() const { return false; }  // PENDING(tournaments)
    void InitTrophyTournament() {}                        // PENDING(tournaments)
};

}  // namespace puffmere
