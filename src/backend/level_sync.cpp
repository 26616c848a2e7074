#include "backend/level_sync.h"

#include <map>
#include <memory>
#include <unordered_set>

#include "backend/cloud_player.h"
#include "backend/cloud_records.h"
#include "backend/common_loading.h"
#include "backend/content_downloads.h"
#include "backend/data_base_manager.h"
#include "backend/level_merge.h"
#include "backend/records/purchase_records.h"
#include "backend/records/record_sources.h"
#include "backend/sync_indicator.h"
#include "backend/tournament_side.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/social_side.h"
#include "engine/core/random.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "save/player_counters.h"
#include "services/analytics.h"

namespace puffmere {
namespace {

const IntPref FreeBoost_Intro{"FreeBoost_Intro"};

// A reply that the client could not read is asked for again from the first page, but not for ever.
constexpr int unreadableRepeats = 3;
// Reads and saves of one result when other devices keep raising its row meanwhile.
constexpr int levelSaveTries = 3;

std::string orText(const std::string& text, std::string_view fallback) {
    return text.empty() ? std::string(fallback) : text;
}

// What the saved progress knows of the level at the moment of sending, and the cloud's clock.
void stampForSending(LevelData& record, UnixTime now) {
    record.StartTime = PlayerCounters::GetLevelStartDate();
    record.RemainingObjectives = orText(PlayerCounters::GetLevelRemainigObjective(record.LevelNo), "NA");
    record.CompTime = orText(record.CompTime, "0");
    record.UpdatedDate = isoDateText(now);
    record.UpdatedDateTime = isoDateTimeText(now);
}

// What a play of the level adds to its row, besides the best score and stars.
void takePlay(LevelData& row, const LevelData& play) {
    row.LevelRetry = play.LevelRetry;
    row.RemainingMoves = play.RemainingMoves;
    row.CompTime = play.CompTime;
    row.LevelType = play.LevelType;
    row.TotalAdSeen = play.TotalAdSeen;
    row.FreeCoins = play.FreeCoins;
    row.FreePowers = play.FreePowers;
    row.FreeRescue = play.FreeRescue;
    row.LifeCoinSpent = play.LifeCoinSpent;
    row.TotalBoostPowerUsed = play.TotalBoostPowerUsed;
    row.TotalInGamePowerUsed = play.TotalInGamePowerUsed;
    row.TotalMultiRescueCount = play.TotalMultiRescueCount;
    row.TotalRescueCount = play.TotalRescueCount;
    row.TotalSpentCoins = play.TotalSpentCoins;
}

// Whether a result's save landed, for whoever waits on it.
using Landed = std::shared_ptr<bool>;

Routine insertLevelRow(LevelData given, CloudRoad road, Landed landed = {});

// `movedOn`: a write has just found the row otherwise than it was read, so that even the first read is the newest.
Routine updateLevelRow(LevelData record, CloudRoad road, Landed landed = {}, bool movedOn = false) {
    if (!co_await roadReady(road)) co_return;
    // The row of the player whose result this is: an upload's, which a switch to another account may overtake, names
    // its player.
    const std::string player = record.Unique_Id.empty() ? profile().UniqueId : record.Unique_Id;
    for (int attempt = 1;; ++attempt) {
        // A row that moved on under this save is read again, so that the read is the newest.
        GetItemResult stored =
            co_await road.tables().getItem({.table = std::string(levelTable),
                                            .key = {{"Unique_Id", player}, {"LevelNo", AttributeValue(record.LevelNo)}},
                                            .consistentRead = movedOn || attempt > 1});
        if (!stored.ok()) {
            DebugLogs("UpdateUserLevelData LoadAsync Exception: ", stored.error.message);
            co_return;
        }
        if (!stored.item) {
            co_await inlined(insertLevelRow(std::move(record), road, landed));
            co_return;
        }
        LevelData row = decodeRecord<LevelData>(*stored.item, cloud_fields::level);
        row.keepBest(record.LevelScore, record.LevelStar);
        takePlay(row, record);
        stampForSending(row, IpAddressManager::GetCurrentServerTime());
        WriteResult saved = co_await road.tables().updateItem(levelResultSave(row));
        if (saved.error.fault == CloudFault::ConditionFailed && attempt < levelSaveTries) continue;
        if (!saved.ok()) DebugLogs("UpdateUserLevelData SaveAsync Exception: ", saved.error.message);
        if (landed) *landed = saved.ok();
        co_return;
    }
}

Routine insertLevelRow(LevelData given, CloudRoad road, Landed landed) {
    if (!co_await roadReady(road)) co_return;
    LevelData row;
    // A result that names another player than the device's, as once a switch has overtaken its save, is still theirs:
    // its row is made under their ids, which the caller filled.
    const bool devicesPlayer = given.Unique_Id.empty() || given.Unique_Id == profile().UniqueId;
    row.Unique_Id = devicesPlayer ? profile().UniqueId : given.Unique_Id;
    row.LevelNo = given.LevelNo;
    row.LevelStar = given.LevelStar;
    row.LevelScore = given.LevelScore;
    row.FB_Id = devicesPlayer || given.FB_Id.empty() ? facebookIdOrGuest() : given.FB_Id;
    takePlay(row, given);
    stampForSending(row, IpAddressManager::GetCurrentServerTime());
    // Another device may have made the row meanwhile: then it is updated like any other, keeping its best.
    WriteResult saved = co_await road.tables().putItem({.table = std::string(levelTable),
                                                        .item = encodeRecord(row, cloud_fields::level),
                                                        .condition = "attribute_not_exists(Unique_Id)"});
    if (saved.error.fault == CloudFault::ConditionFailed) {
        co_await inlined(updateLevelRow(std::move(given), road, landed, true));
    } else if (!saved.ok()) {
        DebugLogs("InsertLevelData Exception: ", saved.error.message);
    } else if (landed) {
        *landed = true;
    }
}

// The level sync's own state: the level the player stood on before the last merge, and whether another sync was
// asked for while one ran. Each sync owns the rows it reads.
struct LevelSyncState {
    int lastUnlockedBeforeSync = 1;
    bool running = false;
    bool again = false;
    // A sync's upload goes on after its merge; the next sync reads the cloud once it has landed.
    int uploads = 0;
};
PerRun<LevelSyncState> levelSync;

// The levels that syncs and uploads have handled on the frames' thread, counted as levelSyncWork() tells.
size_t workDone = 0;

// The substitute scores have chance of their own: a sync that lands while a level is played leaves its game alone.
PerRun<engine::Random> substituteRandom;

// Of a row's many fields, those that the sync reads; a veteran's sync reads thousands of rows.
const std::vector<RecordField<LevelData>>& resultFields() {
    static const std::vector<RecordField<LevelData>> fields = [] {
        std::vector<RecordField<LevelData>> read;
        for (const RecordField<LevelData>& field : cloud_fields::level)
            if (field.name == "LevelNo" || field.name == "LevelScore" || field.name == "LevelStar")
                read.push_back(field);
        return read;
    }();
    return fields;
}

// The cloud's rows, one a level: the first of a level number stays, also over several pages and reads.
struct ServerResults {
    std::vector<LevelResult> results;
    std::unordered_set<int> seen;

    void take(const std::vector<Item>& items) {
        workDone += items.size();
        for (const Item& item : items) {
            const LevelData row = decodeRecord<LevelData>(item, resultFields());
            if (seen.insert(row.LevelNo).second) results.push_back({row.LevelNo, row.LevelScore, row.LevelStar});
        }
    }
};

std::vector<LevelResult> deviceResults() {
    std::vector<LevelResult> results;
    for (const LevelData* record : gameData().levels.LevelDetails())
        results.push_back({record->LevelNo, record->LevelScore, record->LevelStar, record->Substitute != 0});
    return results;
}

// The record the upload sends of a level, stamped as the player's own, if the saved progress has one.
void takeToSend(int level, const std::string& player, const std::string& facebookId, std::vector<LevelData>& records) {
    const LevelData* record = gameData().levels.GetLevelData(level);
    ++workDone;
    if (!record) return;
    LevelData& stamped = records.emplace_back(*record);
    stamped.Unique_Id = player;
    stamped.FB_Id = facebookId;
}

// The records the upload sends from.
std::vector<LevelData> recordsToSend(const std::vector<int>& levels) {
    std::vector<LevelData> records;
    const std::string player = profile().UniqueId, facebookId = facebookIdOrGuest();
    for (const int level : levels) takeToSend(level, player, facebookId, records);
    return records;
}

Routine uploadLevels(std::vector<LevelData> records, std::vector<std::string> players, Reply<BatchOutcome> done,
                     CloudRoad road);

// A sync's upload: the records are taken a slice a frame, the first in this one, and sent as they are, one a level in
// the order of the levels, which the merge gives once each: a veteran's first sync sends thousands, and copying and
// sorting them all at once held the frame of the merge for milliseconds. They are the player's of the merge: once the
// device has gone over to another player, whose progress then stands in the saved one, no more are taken (the switch
// has sent up before it what that player's rows lacked).
Routine sendWhatTheDeviceDidBetter(std::vector<int> levels, CloudRoad road) {
    std::vector<LevelData> records;
    const std::string player = profile().UniqueId, facebookId = facebookIdOrGuest();
    records.reserve(levels.size());
    for (size_t first = 0; first < levels.size(); first += TableStore::rowsPerFrame) {
        if (first > 0) co_await nextFrame();
        if (profile().UniqueId != player) break;
        for (size_t at = first; at < std::min(levels.size(), first + TableStore::rowsPerFrame); ++at)
            takeToSend(levels[at], player, facebookId, records);
    }
    if (!records.empty()) controller().start(uploadLevels(std::move(records), {player}, {}, road));
}

void afterTheSync() {
    socialSide().fillUserLocalLevels();
    tournamentSide().checkForTournaments();
    PurchaseRecords::takeOverAfterAnEarlierSwitch();
    if (gameData().purchases.GetTotalPurchase() > 0 || PurchaseRecords::takesOverTheLog())
        PurchaseRecords::Instance().GetCurrentUserInapp();
    CheckIfDirectoryExists();
    if (levelSync->lastUnlockedBeforeSync < profile().LastUnlockedLevel) prefs::FirstLevelOnLaunch.set(2);
    analytics().SetUserId(profile().UniqueId);
}

// Carries out the merge on the device and answers the levels to send up.
std::vector<int> CompareServerLevels(const std::vector<LevelResult>& cloud) {
    LevelProgress& levels = gameData().levels;
    if (!levels.LevelDetails().empty()) levelSync->lastUnlockedBeforeSync = levels.highestLevel();

    const std::vector<LevelResult> device = deviceResults();
    workDone += device.size() + cloud.size();
    const StarThresholds& stars = gameData().stars;
    const LevelMergePlan plan = mergeLevels({.device = device,
                                             .cloud = cloud,
                                             .lastUnlockedLevel = profile().LastUnlockedLevel,
                                             .totalLevels = levelWorld().TOTAL_LEVELS},
                                            [&](int level) {
                                                const int score = stars.Reset_Server_Score(level, *substituteRandom);
                                                return LevelResult{level, score, stars.CalculateRatings(level, score)};
                                            });

    workDone += plan.adopt.size();
    for (const LevelResult& result : plan.adopt) {
        if (result.substitute)
            levels.substituteResult(result.LevelNo, result.LevelScore, result.LevelStar);
        else
            levels.Update_Level_Data(result.LevelNo, result.LevelScore, result.LevelStar);
    }
    if (plan.unlocksNext) levels.CreateNode(profile().LastUnlockedLevel + 1, 1, false);

    const int reached = std::min(levels.highestLevel(), levelWorld().TOTAL_LEVELS);
    // The locks follow the level reached, also where the profile's load had raised it already.
    profile().LastUnlockedLevel = reached;
    gameData().game.Update_Power_Status();
    if (reached > 3) {
        prefs::FreeCoinsGiven.set(2);
        FreeBoost_Intro.set(1);
        prefs::IsNewUser.set(1);
    }

    DataBaseManager& manager = DataBaseManager::Instance();
    if ((manager.isUserChanged || levelSync->lastUnlockedBeforeSync < reached) && controller().map &&
        controller().map->object().active())
        controller().map->showSyncedProgress();
    manager.isUserChanged = false;
    EnableWifiSuccess();
    afterTheSync();
    return plan.upload;
}

Routine syncLevels(CloudRoad road) {
    levelSync->running = true;
    do {
        levelSync->again = false;
        while (levelSync->uploads > 0) co_await nextFrame();
        if (!co_await roadReady(road)) break;
        DisableWifiIcon();
        EnableWifiIcon();
        QueryRequest request{.table = std::string(levelTable),
                             .keyCondition = "Unique_Id = :v_id",
                             .projection = "LevelScore,LevelStar,LevelNo,Unique_Id",
                             .values = {{":v_id", profile().UniqueId}},
                             .scanForward = false};
        // Each page's rows are read as they come, a slice a frame: a veteran's are thousands, and a server may send
        // them all in one page. What a read that had to start again from the first page collected stays.
        const auto cloud = std::make_shared<ServerResults>();
        AllPagesResult read;
        for (int attempt = 0; attempt <= unreadableRepeats; ++attempt) {
            read = co_await Answer<AllPagesResult>([&](Reply<AllPagesResult> done) {
                readAllPages(
                    road.tables(), request, [cloud](std::vector<Item> items) { cloud->take(items); }, std::move(done));
            });
            if (read.ok() || read.error.message.find(unreadableAnswerWords) == std::string::npos) break;
        }
        if (!read.ok()) {
            // The syncing cloud turns into the failed one when its time is up.
            DebugLogs("GetUserLevelsDataHelper Exception: ", read.error.message);
            continue;
        }
        // The merge has a frame of its own, after the last page's.
        co_await nextFrame();
        // The login that put the account's progress in place has done its work: the player may go on.
        if (DataBaseManager::Instance().isUserChanged)
            DisableCommonLoading();
        else
            levelsHaveCome();
        const std::vector<int> upload = CompareServerLevels(cloud->results);
        // In the frame after the merge's: writing a veteran's progress takes more.
        co_await nextFrame();
        gameData().levels.Commit();
        // Then what the device did better goes up, from the saved progress that has taken what the cloud did better.
        if (!upload.empty()) co_await inlined(sendWhatTheDeviceDidBetter(upload, road));
    } while (levelSync->again);
    levelSync->running = false;
}

// The rows that these players have now, with their results: read again, so that the upload knows which rows another
// device may have raised since the sync read them.
Routine readStanding(std::vector<std::string> players, CloudRoad road,
                     std::shared_ptr<std::optional<std::map<std::pair<std::string, int>, LevelResult>>> into) {
    std::map<std::pair<std::string, int>, LevelResult> standing;
    for (const std::string& player : players) {
        const QueryRequest request{.table = std::string(levelTable),
                                   .keyCondition = "Unique_Id = :v_id",
                                   .projection = "LevelScore,LevelStar,LevelNo,Unique_Id",
                                   .values = {{":v_id", player}},
                                   .consistentRead = true};
        // A slice of rows a frame, as the sync's own read takes them.
        const auto rows = std::make_shared<ServerResults>();
        const AllPagesResult read = co_await Answer<AllPagesResult>([&](Reply<AllPagesResult> done) {
            readAllPages(
                road.tables(), request, [rows](std::vector<Item> items) { rows->take(items); }, std::move(done));
        });
        if (!read.ok()) co_return;
        for (const LevelResult& result : rows->results) standing[{player, result.LevelNo}] = result;
    }
    *into = std::move(standing);
}

// A row that stands is raised under the single save's condition, keeping whatever best it holds; one that moved on
// meanwhile is read and saved again as a single level's result is.
Routine raiseStanding(LevelData record, LevelResult stored, CloudRoad road, Landed landed) {
    LevelData row = record;
    row.keepBest(stored.LevelScore, stored.LevelStar);
    stampForSending(row, IpAddressManager::GetCurrentServerTime());
    const WriteResult saved = co_await road.tables().updateItem(levelResultSave(row));
    *landed = saved.ok();
    if (saved.error.fault == CloudFault::ConditionFailed)
        co_await inlined(updateLevelRow(std::move(record), road, landed, true));
    else if (!saved.ok())
        DebugLogs("UploadUserLevelData SaveAsync Exception: ", saved.error.message);
}

// A level that had no row when the upload read them goes in whole, on the condition that it has none yet: another
// device may have made it since, with a better result. Such a row is read again and raised as a single result is.
Routine placeNew(LevelData record, Item item, CloudRoad road, Landed landed) {
    const WriteResult saved = co_await road.tables().putItem(
        {.table = std::string(levelTable), .item = std::move(item), .condition = "attribute_not_exists(Unique_Id)"});
    *landed = saved.ok();
    if (saved.error.fault == CloudFault::ConditionFailed)
        co_await inlined(updateLevelRow(std::move(record), road, landed, true));
    else if (!saved.ok())
        DebugLogs("UploadUserLevelData Exception: ", saved.error.message);
}

// One level of an upload, as its row stood at the upload's read; `done` hears whether it landed.
Routine sendLevel(LevelData record, std::optional<LevelResult> stored, UnixTime now, CloudRoad road, Reply<bool> done) {
    const auto landed = std::make_shared<bool>(false);
    if (stored)
        co_await inlined(raiseStanding(std::move(record), *stored, road, landed));
    else
        co_await inlined(placeNew(record, levelUploadItem(record, now), road, landed));
    done(*landed);
}

// A batch replaces rows whole and carries no condition, so that a better result that another device wrote between
// the upload's read and its batch would be lost. Every level goes up on its own, under a condition that keeps such a
// result: those whose row stands are raised, the others put where there is still none. They go 25 at a time, as many
// as a batch would carry, each lot once the one before has answered; a write that did not land ends the upload after
// its lot, and the next sync finds the cloud still behind.
// `players`: those whose records these are.
Routine uploadLevels(std::vector<LevelData> records, std::vector<std::string> players, Reply<BatchOutcome> done,
                     CloudRoad road) {
    ++levelSync->uploads;
    BatchOutcome total;
    auto standing = std::make_shared<std::optional<std::map<std::pair<std::string, int>, LevelResult>>>();
    if (co_await roadReady(road, {.id = false})) co_await inlined(readStanding(std::move(players), road, standing));
    if (!*standing) total.error = {CloudFault::Network, "the rows to send up could not be read"};
    const UnixTime now = IpAddressManager::GetCurrentServerTime();
    for (size_t first = 0; !total.error && first < records.size(); first += TableStore::batchLimit) {
        if (first > 0 && !co_await roadReady(road, {.id = false})) {
            total.error = {CloudFault::Network, "offline"};
            break;
        }
        std::vector<std::function<void(Reply<bool>)>> lot;
        for (size_t at = first; at < std::min(records.size(), first + TableStore::batchLimit); ++at) {
            const auto found = (*standing)->find({records[at].Unique_Id, records[at].LevelNo});
            std::optional<LevelResult> stored;
            if (found != (*standing)->end()) stored = found->second;
            ++workDone;
            lot.push_back([record = records[at], stored, now, road](Reply<bool> landed) {
                controller().start(sendLevel(record, stored, now, road, std::move(landed)));
            });
        }
        total.requests += static_cast<int>(lot.size());
        const std::vector<bool> landed = co_await Answer<std::vector<bool>>(
            [&](Reply<std::vector<bool>> answered) { fanOut<bool>(std::move(lot), std::move(answered)); });
        if (!std::ranges::all_of(landed, [](bool each) { return each; }))
            total.error = {CloudFault::Network, "a level's result did not land"};
    }
    --levelSync->uploads;
    if (done) done(std::move(total));
}

// What the saved progress holds better than the player's rows goes up, as a sync's upload sends it; `done` hears
// whether all of it landed.
Routine sendAhead(CloudRoad road, Reply<bool> done) {
    if (!co_await roadReady(road)) co_return done(false);
    QueryRequest request{.table = std::string(levelTable),
                         .keyCondition = "Unique_Id = :v_id",
                         .projection = "LevelScore,LevelStar,LevelNo,Unique_Id",
                         .values = {{":v_id", profile().UniqueId}},
                         .consistentRead = true};
    const auto cloud = std::make_shared<ServerResults>();
    const AllPagesResult read = co_await Answer<AllPagesResult>([&](Reply<AllPagesResult> reply) {
        readAllPages(
            road.tables(), request, [cloud](std::vector<Item> items) { cloud->take(items); }, std::move(reply));
    });
    if (!read.ok()) {
        DebugLogs("UploadUserLevelData Exception: ", read.error.message);
        co_return done(false);
    }
    const std::vector<LevelResult> device = deviceResults();
    workDone += device.size() + cloud->results.size();
    // Nothing is taken from the rows here: a level that neither side has a score for goes up as the device holds it.
    const LevelMergePlan plan = mergeLevels({.device = device,
                                             .cloud = cloud->results,
                                             .lastUnlockedLevel = profile().LastUnlockedLevel,
                                             .totalLevels = levelWorld().TOTAL_LEVELS},
                                            [](int level) { return LevelResult{level, 0, 0}; });
    const BatchOutcome sent = co_await Answer<BatchOutcome>([&](Reply<BatchOutcome> reply) {
        UploadUserLevelData(plan.upload, recordsToSend(plan.upload), std::move(reply), road);
    });
    done(sent.ok());
}

}  // namespace

Answer<bool> SendLevelsAhead(CloudRoad road) {
    return Answer<bool>([road](Reply<bool> done) {
        if (!cloudSync().AWSSync || !isInternetAvailable()) return done(false);
        controller().start(sendAhead(road, std::move(done)));
    });
}

void DataBaseManager::UpdateUserLevelData(const LevelData& record) { puffmere::UpdateUserLevelData(record); }

void UpdateUserLevelData(LevelData record, CloudRoad road) {
    controller().start(updateLevelRow(std::move(record), road));
}

void InsertLevelData(LevelData record, CloudRoad road) { controller().start(insertLevelRow(std::move(record), road)); }

void GetUserLevelsData(CloudRoad road) {
    if (!cloudSync().AWSSync || !isInternetAvailable()) return;
    if (levelSync->running) {
        levelSync->again = true;
        return;
    }
    controller().start(syncLevels(road));
}

bool isLevelSyncRunning() { return levelSync->running || levelSync->uploads > 0; }

Item levelUploadItem(const LevelData& record, UnixTime now) {
    LevelData row = record;
    row.CompTime = orText(row.CompTime, "0");
    row.LevelType = orText(row.LevelType, "0");
    row.StartTime = orText(row.StartTime, "0");
    row.RemainingObjectives = orText(row.RemainingObjectives, "NA");
    row.UpdatedDate = isoDateText(now);
    row.UpdatedDateTime = isoDateTimeText(now);
    Item item = encodeRecord(row, cloud_fields::level);
    // The put replaces the row whole; these two belong to the single-level save alone.
    item.erase("Status");
    item.erase("Category");
    return item;
}

UpdateItemRequest levelResultSave(const LevelData& row) {
    UpdateItemRequest request = recordSave(std::string(levelTable), row, cloud_fields::level, {"Unique_Id", "LevelNo"});
    // A score or stars stored as something other than a number are no best to keep; the row is mended with ours.
    request.names.emplace("#storedScore", "LevelScore");
    request.names.emplace("#storedStars", "LevelStar");
    request.values.emplace(":bestScore", row.LevelScore);
    request.values.emplace(":bestStars", row.LevelStar);
    request.values.emplace(":number", "N");
    request.condition =
        "(NOT attribute_type(#storedScore, :number) OR #storedScore <= :bestScore) AND "
        "(NOT attribute_type(#storedStars, :number) OR #storedStars <= :bestStars)";
    return request;
}

void UploadUserLevelData(std::vector<int> levels, std::vector<LevelData> records, Reply<BatchOutcome> done,
                         CloudRoad road) {
    workDone += levels.size() + records.size();
    // Looked up rather than searched: a veteran's first sync sends thousands. The first record of a level counts.
    std::vector<std::pair<int, size_t>> recordOf;
    recordOf.reserve(records.size());
    for (size_t at = 0; at < records.size(); ++at) recordOf.emplace_back(records[at].LevelNo, at);
    std::ranges::sort(recordOf);
    std::vector<bool> taken(recordOf.size());
    std::vector<LevelData> toSend;
    std::vector<std::string> players;
    for (const int level : levels) {
        const auto record = std::ranges::lower_bound(recordOf, std::pair<int, size_t>{level, 0});
        if (level == 0 || record == recordOf.end() || record->first != level || taken[record - recordOf.begin()])
            continue;
        taken[record - recordOf.begin()] = true;
        LevelData& sent = toSend.emplace_back(std::move(records[record->second]));
        if (std::ranges::find(players, sent.Unique_Id) == players.end()) players.push_back(sent.Unique_Id);
    }
    if (toSend.empty()) {
        if (done) done({});
        return;
    }
    controller().start(uploadLevels(std::move(toSend), std::move(players), std::move(done), road));
}

size_t levelSyncWork() { return workDone; }

}  // namespace puffmere
