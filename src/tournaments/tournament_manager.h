// Which tournaments are running, whether the player is inside one, and which levels a level tournament plays.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/run_state.h"
#include "events/reward.h"
#include "save/tournament_types.h"
#include "tournaments/slot_choice.h"

namespace puffmere {

// The built-in table of bands and slots that the level tournaments play.
const TournamentLevelsManager& tournamentLevelSlots();

class TournamentManager {
public:
    static TournamentManager& Instance() {
        static engine::PerRun<TournamentManager> instance;
        return *instance;
    }

    // The levels of a level tournament are being played.
    bool IsTournamentLevelRunning = false;
    // The running level tournament's kind, "Level_5" or "Level_10"; empty while none runs.
    std::string RunningTournamentName;
    // The running level tournament is a repeat, played from the harder documents.
    bool isRepeatMode = false;
    // Repeats taken, 0 to 3.
    int RepeatModeCount = 0;
    // For a level of the run, the level whose document is played in its place.
    std::map<int, int> RandomlevelDetails;
    std::vector<TournamentTypes> CurrentActiveTournaments;
    // The slot table that new level tournaments choose from.
    TournamentLevelsManager TournamentLevelSlotDetails = tournamentLevelSlots();

    bool isActive(TournamentTypes type) const { return std::ranges::count(CurrentActiveTournaments, type) > 0; }
    void activate(TournamentTypes type) {
        if (!isActive(type)) CurrentActiveTournaments.push_back(type);
    }
    void deactivate(TournamentTypes type) { std::erase(CurrentActiveTournaments, type); }

    // Empty when no level tournament is active.
    std::string GetCurrentRunningLevelTournamentName() const {
        for (const TournamentTypes type : {TournamentTypes::Level_5, TournamentTypes::Level_10}) {
            if (isActive(type)) return std::string(tournamentName(type));
        }
        return "";
    }
    bool isLevelTournamentRunning() const { return !GetCurrentRunningLevelTournamentName().empty(); }
    // None when no level tournament is active.
    TournamentTypes GetCurrentLevelTournament() const;
    // The completion rewards of an active level tournament of that kind.
    RewardList GetTournamentRewards(TournamentTypes type) const;

    // The stored repeat number, also kept in RepeatModeCount.
    int GetCurrentLTRepeatMode();
    // Counts one more repeat, up to three.
    void SetLTRepeatModeStatus();
    // Looks at the prepared repeat (LevelTournamentManager::InitLevelTournament_Repeat).
    void StartRepeatModeTimer();

    // The slot that a new tournament of the kind plays; stores the choice and the levels' order. None when the
    // table has no band or no slot of the kind for the player.
    std::optional<std::string> GetNewLevelSlotId(TournamentTypes type);
};

// event level -> level: "1_3 : 2_1 : 3_5" gives {1: 3, 2: 1, 3: 5}; an item that does not read is skipped.
std::map<int, int> parseRandomLevels(std::string_view text);

}  // namespace puffmere
