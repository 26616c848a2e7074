// Progress on the normal track, in "LevelData.dat": its start-up, its rebuild after damage, and merges from the cloud.
#pragma once

#include <span>

#include "save/level_records.h"

namespace puffmere {

class LevelProgress : public LevelRecords {
public:
    LevelProgress();

    std::string currentCategory() const override;

    // Starts deciphering, parsing and reading the file into records on a thread of its own, for the load that follows
    // to take; the load waits for the thread if it has not done.
    static void readAhead();
    static bool readAheadReady();
    void load();
    // Opens the first new level for a player who had won all levels before more arrived.
    void UpdateLevelIfCompelteAll();
    // Opens every level up to this one.
    void UnlockTemporaryLevels(int count);
    void Delete_All_Level_Data();

    int GetMaxRetryForAnyLevel() const;

    // Merges keep the better score and stars. They do not save: FBLevelUpdateSucessfully does, after the last.
    void Insert_Level_Data(int level, int score, int ratings);
    void Update_Level_Data(int level, int score, int ratings);
    // A made-up result for a level passed without one, marked as such; a result of the player's own stays.
    void substituteResult(int level, int score, int ratings);
    void Update_AWS_Levels_Data(std::span<const int> updatedLevels, std::span<const LevelData> currentData);
    void FBLevelUpdateSucessfully();

private:
    void manageLevelProgress();
    bool repair();
    void InitLevelData();

    bool isFBSyncDataChanges_ = false;
};

}  // namespace puffmere
