// The level tournament whose level is being played: a run of five levels, or of ten.
#pragma once

#include <fmt/format.h>

#include "core/level_track.h"
#include "save/tournament_types.h"

namespace puffmere {

inline bool inRunOfFive() { return GetCurrentRunningSpecialTheme() == tournamentName(TournamentTypes::Level_5); }

inline int levelsInRun() { return inRunOfFive() ? 5 : 10; }

// Each of the two has its own "Rescue", "LevelFailed" and so on.
inline std::string tournamentScreen(std::string_view kind) {
    return fmt::format("LevelTournament_{}_{}", levelsInRun(), kind);
}

}  // namespace puffmere
