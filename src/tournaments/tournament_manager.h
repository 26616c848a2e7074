// Which tournaments are running, and whether the player is inside one.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/run_state.h"
#include "tournaments/tournament_types.h"

namespace puffmere {

// PENDING(tournaments): nothing starts a tournament yet.
class TournamentManager {
public:
    static TournamentManager& Instance() {
        static engine::PerRun<TournamentManager> instance;
        return *instance;
    }

    // The levels of a level tournament are being played.
    bool IsTournamentLevelRunning = false;
    bool isRepeatMode = false;
    // Which repeat of the five-level tournament this is; 0 for none.
    int RepeatModeCount = 0;
    // For a level of the run, the level whose document is played in its place.
    std::map<int, int> RandomlevelDetails;
    std::vector<TournamentTypes> CurrentActiveTournaments;

    bool isActive(TournamentTypes type) const { return std::ranges::count(CurrentActiveTournaments, type) > 0; }

    // Empty when no level tournament is active.
    std::string GetCurrentRunningLevelTournamentName() const {
        for (const TournamentTypes type : {TournamentTypes::Level_5, TournamentTypes::Level_10}) {
            if (isActive(type)) return std::string(tournamentName(type));
        }
        return "";
    }
};

}  // namespace puffmere
