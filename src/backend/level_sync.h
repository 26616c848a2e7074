// The player's level results in the cloud ("pf_leveldata", one row a player and level): the row each finished level
// leaves, and the session-start sync that merges the cloud's rows with the saved progress, sends up what the cloud
// lacks and then lets the events, tournaments and downloads that follow from the player's level begin.
#pragma once

#include <string_view>
#include <vector>

#include "backend/records/cloud_road.h"
#include "backend/table_requests.h"
#include "core/date_time.h"
#include "save/level_data.h"

namespace puffmere {

inline constexpr std::string_view levelTable = "pf_leveldata";

// Every operation here also runs over the maker's table proxy (proxyRoad(), which the game takes only where the cloud
// settings choose it), as the same requests. What differs is the proxy's own:
//
//   | step               | tables                                   | proxy                                        |
//   |--------------------|------------------------------------------|----------------------------------------------|
//   | before sending     | online, consent, player type, player id  | online, consent, the proxy's player id       |
//   | a row's load       | GetItem                                  | a query on the row's key                     |
//   | the player's rows  | pages, one after another                 | one answer                                   |

// Stores one finished level's result. A row already there keeps its higher score and its higher stars, each on its
// own, so the empty row of a newly unlocked level or a loss on a second device never lowers a result, and two devices
// saving the level at once never lower what the other wrote.
void UpdateUserLevelData(LevelData record, CloudRoad road = gameRoad());
// The first row of a level.
void InsertLevelData(LevelData record, CloudRoad road = gameRoad());

// Reads all of the player's rows, merges them with the saved progress by level number, sends up what the cloud
// lacks, and starts what follows. One sync runs at a time; one asked for meanwhile runs once after it.
void GetUserLevelsData(CloudRoad road = gameRoad());
// Before the device goes over to another player, whose progress replaces the saved one: every result that the
// player's rows lack or hold lower goes up, and the answer says whether all of it landed.
Answer<bool> SendLevelsAhead(CloudRoad road = gameRoad());
// Whether a sync is reading, merging or sending up now.
bool isLevelSyncRunning();
// The levels that syncs and uploads have handled on the frames' thread since the program began, each time that one was
// read, compared, taken into the saved progress, copied or sent: their work, counted the same on any machine at any
// load, for timing their frames by.
size_t levelSyncWork();

// Sends the rows of these levels from these records. The rows are read again first: a level whose row stands by then
// is raised as a single result is, keeping the row's higher best; the others are put whole where there is still no
// row, and one that another device made meanwhile is read again and raised. They go 25 at a time, each lot after the
// one before has answered; a failed read or write ends the upload, and the next sync finds the cloud still behind.
// Level 0, and a level without a record, send nothing.
void UploadUserLevelData(std::vector<int> levels, std::vector<LevelData> records, Reply<BatchOutcome> done = {},
                         CloudRoad road = gameRoad());

// The save of a row that was read and given this result: it goes in only while the row's score and stars are no higher
// than its own, so that a better result that another device wrote since the read is never lowered.
UpdateItemRequest levelResultSave(const LevelData& row);

// The whole row that an upload puts, its texts given the upload's own defaults.
Item levelUploadItem(const LevelData& record, UnixTime now);

}  // namespace puffmere
