// Rows of the tournament slot table and of the cloud's constants table.
#pragma once

#include <string>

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

// A row of "pf_constants_data", which is keyed by the name.
struct PFConstantsData {
    std::string ConstantName;
    std::string Value;
};

}  // namespace puffmere
