// The player's level results in the cloud ("pf_leveldata", one row a player and level): the row each finished level
// leaves, and the session-start sync that merges the cloud's rows with the saved progress, sends up what the cloud
// lacks and then lets the events, tournaments and downloads that follow from the player's level begin.
#pragma once

#include <string_view>
#include <vector>

#include "app/core/date_time.h"
#include "backend/table_requests.h"
#include "save/level_data.h"

namespace puffmere {

inline constexpr std::string_view levelTable = "pf_leveldata";

// Stores one finished level's result. A row already there keeps its higher score and its higher stars, each on its
// own, so the empty row of a newly unlocked level or a loss on a second device never lowers a result.
void UpdateUserLevelData(LevelData record);
// The first row of a level.
void InsertLevelData(LevelData record);

// Reads all of the player's rows, merges them with the saved progress by level number, sends up what the cloud
// lacks, and starts what follows. One sync runs at a time; one asked for meanwhile runs once after it.
void GetUserLevelsData();
// Whether a sync is reading, merging or sending up now.
bool isLevelSyncRunning();

// Sends the rows of these levels from these records in batches of 25, each after the one before has answered. What
// the service leaves unprocessed is sent again, a few times; a failed batch ends the upload, and the next sync finds
// the cloud still behind. Level 0, and a level without a record, send nothing.
void UploadUserLevelData(std::vector<int> levels, std::vector<LevelData> records, Reply<BatchOutcome> done = {});

// The whole row that an upload puts, its texts given the upload's own defaults.
Item levelUploadItem(const LevelData& record, UnixTime now);

}  // namespace puffmere
