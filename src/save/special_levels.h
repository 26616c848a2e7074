// Progress in the themed episode, in "SpecialModeLevels.dat".
#pragma once

#include "save/level_records.h"

namespace puffmere {

class StarThresholds;

class SpecialLevels : public LevelRecords {
public:
    explicit SpecialLevels(const StarThresholds& stars);

    // The theme, which is the category of its records.
    std::string DefaultSpecialModecategory = "Valentine2020";
    std::string currentCategory() const override { return DefaultSpecialModecategory; }

    void load();
    // Opens the first new level for a player who had won the episode before it grew.
    void UpdateSpecialLevelIfCompelteAll();
    // The themed episode opens its levels one at a time as they are won, never ahead.
    void UnlockTemporarySpecialLevels() {}

    // Neither merge saves.
    void Insert_SpecialModeLevel_Data(int level, int score, int status);
    void Update_SpecialModeLevel_Data(int level, int score, int status);

private:
    void CheckforSpecialModeIssues();

    const StarThresholds& stars_;
};

}  // namespace puffmere
