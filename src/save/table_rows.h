// Rows of the tournament slot table, of the downloaded episodes' tips and of the cloud's constants table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tournaments/tournament_types.h"

namespace puffmere {

enum class LevelDifficulty {
    Easy = 1,
    EasyMedium = 2,
    Medium = 3,
    MediumPlus = 4,
    Hard = 5,
    Special = 6,
    NotDefined = 7
};

struct LevelDifficultiesData {
    // The level numbers that the entry covers.
    std::string Levels;
    LevelDifficulty levelDifficulty = LevelDifficulty::NotDefined;
};

// One loading tip, and the levels that it serves.
struct LoadingTipDetails {
    std::string Levels;
    int TipId = 0;
};

// One slot of the level tournament's table.
struct LevelSlotsDetails {
    int slotId = 0;
    std::string slotName;
    TournamentTypes tournamentType = TournamentTypes::None;
    int totalLevels = 0;
    std::vector<LevelDifficultiesData> lstLevelDifficulties;
    std::vector<LoadingTipDetails> lstLoadingHintDetails;
};

// The loading tip of a level in a downloaded episode.
struct TipData {
    int HintId = 0;
    int LevelNo = 0;
};

// A row of "pf_constants_data", which is keyed by the name.
struct PFConstantsData {
    static constexpr std::string_view table = "pf_constants_data";
    std::string ConstantName;
    std::string Value;
};

}  // namespace puffmere
