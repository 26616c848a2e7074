/*
 * Queries the cloud tables for the friends' progress and writes the answers into FacebookHelper's
 * lists. The two public Get functions check the sync switch and the connection, then start a
 * coroutine that waits for the road, builds one query for each friend that qualifies, and resumes
 * once readEvery has the answers. The level fetch fills each friend's uniqueId and
 * LastUnlockLevel; the score fetch uses both to choose whom to ask, and uniqueId again to match a
 * row to its friend. FillUserLocalLevels puts the player's own records into the same lists without
 * a query.
 */
#include "social/friend_progress.h"

#include <algorithm>

#include "backend/cloud_player.h"
#include "backend/cloud_records.h"
#include "backend/level_sync.h"
#include "backend/table_requests.h"
#include "core/game_controller.h"
#include "core/messages.h"
#include "core/profile.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "social/facebook_helper.h"
#include "social/server_data_manager.h"

namespace puffmere {
namespace {

std::string textOf(const Item& item, std::string_view name) {
    const auto found = item.find(name);
    return found == item.end() ? std::string() : found->second.text();
}

// A missing attribute, one that is not a whole number, and one outside the 32-bit range all read
// as 0. So 3000000000 gives 0 and not a wrapped negative number, and a score read that way is then
// ignored by FillFriendsLevelsData.
int numberOf(const Item& item, std::string_view name) {
    const auto found = item.find(name);
    if (found == item.end()) return 0;
    const auto whole = found->second.integer();
    return whole && *whole >= INT32_MIN && *whole <= INT32_MAX ? static_cast<int>(*whole) : 0;
}

// The list can contain the player's own entry, which both fetches skip, so a list of one counts as
// nobody to ask.
bool mayAskForFriends() {
    return cloudSync().AWSSync && isInternetAvailable() && FacebookHelper::Instance().isUserLoggedIn() &&
           FacebookHelper::Instance().lstServerFriendData.size() >= 2;
}

// The fetches need the player's type only: friends' rows are not the player's own.
constexpr CloudNeeds friendsNeed{.id = false};

// Every query at once, each read to its last page; the answers in the order of the queries.
Answer<std::vector<AllPagesResult>> readEvery(const CloudRoad& road, std::vector<QueryRequest> requests) {
    return Answer<std::vector<AllPagesResult>>([&](Reply<std::vector<AllPagesResult>> done) {
        std::vector<std::function<void(Reply<AllPagesResult>)>> reads;
        reads.reserve(requests.size());
        for (QueryRequest& request : requests) {
            // Each read holds its own copy of the road and its own request, so it needs nothing
            // from this loop later on.
            reads.push_back([road, request = std::move(request)](Reply<AllPagesResult> answer) {
                readAllPages(road.tables(), request, std::move(answer));
            });
        }
        fanOut<AllPagesResult>(std::move(reads), std::move(done));
    });
}

// Whether every friend answered. A failure is logged for a player of the test backend only.
bool everyoneAnswered(const std::vector<AllPagesResult>& answers, std::string_view operation) {
    bool everyone = true;
    for (const AllPagesResult& answer : answers) {
        // The loop goes on after a failure so that each failed answer gets its log line.
        if (answer.ok()) continue;
        everyone = false;
        if (IpAddressManager::Instance().gameUserType != GameUser::Live) DebugLogs(operation, answer.error.message);
    }
    return everyone;
}

// The road is taken by value because a coroutine's reference parameter could dangle once the
// caller has returned. The friend list is checked after the wait for the road, as login and list
// may change meanwhile.
Routine fetchLastUnlockedLevels(CloudRoad road) {
    if (!co_await roadReady(road, friendsNeed) || !mayAskForFriends()) co_return;
    const FacebookHelper& facebook = FacebookHelper::Instance();
    std::vector<QueryRequest> queries;
    for (const ServerFriendsData& each : facebook.lstServerFriendData) {
        if (each.id == facebook.MeId) continue;
        queries.push_back({.table = std::string(UsersProfileData::table),
                           .index = std::string(UsersProfileData::facebookIndex),
                           .keyCondition = "FB_Id = :v_id",
                           .values = {{":v_id", each.id}},
                           .scanForward = false});
    }
    // With nobody to ask, the routine ends without raising the event.
    if (queries.empty()) co_return;
    const std::vector<AllPagesResult> answers = co_await readEvery(road, std::move(queries));
    // The proxy's answer for a friend without a profile row counts as none, so the pass is not finished.
    bool everyoneCounted = true;
    for (const AllPagesResult& answer : answers) {
        // One friend's failure does not hold back the others: their rows are still written, and
        // only the event at the end is withheld.
        if (!answer.ok()) continue;
        if (road.proxy && answer.items.empty()) everyoneCounted = false;
        std::vector<FriendsAllData> rows;
        rows.reserve(answer.items.size());
        for (const Item& item : answer.items) rows.push_back(FillFriendsLastUnlockedLevels(item));
        // Called once for each answer, so the choice compares rows of one friend only. Rows of
        // several friends in one call would leave all but one friend without an update.
        AfterFriendLastUnlockedLevelFatched(std::move(rows));
    }
    // everyoneAnswered stands first so that its logging runs even when everyoneCounted is already
    // false.
    if (everyoneAnswered(answers, "GetFriendsLastUnlockedLevelsHelper Query Exception: ") && everyoneCounted)
        OnFriendsLastUnlockedLevelFetched.raise();
}

// A level whose friends' scores are on their way, for as long as the fetch lasts.
class AskingLevel {
public:
    // The level is added without a check for duplicates: two fetches of one level put it in twice,
    // and each destructor takes out one, so the level stays listed until the last of them ends.
    explicit AskingLevel(int level) : level_(level) { ServerDataManager::Instance().askingLevels.push_back(level); }
    ~AskingLevel() {
        std::vector<int>& asking = ServerDataManager::Instance().askingLevels;
        if (const auto found = std::ranges::find(asking, level_); found != asking.end()) asking.erase(found);
    }
    // A copy would remove an entry that it never added.
    AskingLevel(const AskingLevel&) = delete;
    AskingLevel& operator=(const AskingLevel&) = delete;

private:
    int level_;
};

Routine fetchFriendsLevelScores(int levelNo, CloudRoad road) {
    if (!co_await roadReady(road, friendsNeed)) co_return;
    const FacebookHelper& facebook = FacebookHelper::Instance();
    std::vector<QueryRequest> queries;
    for (const ServerFriendsData& each : facebook.lstServerFriendData) {
        // When asking is not allowed, the loop ends at the first friend and the empty query list
        // leads to the branch below, so the leaderboard is still told to draw.
        if (!mayAskForFriends()) break;
        // For level 12, a friend whose last unlocked level is 11 is skipped and one at 12 is
        // asked.
        if (each.LastUnlockLevel < levelNo || each.uniqueId.empty() || each.id == facebook.MeId) continue;
        queries.push_back({.table = std::string(levelTable),
                           .keyCondition = "Unique_Id = :v_id AND LevelNo = :v_levelno",
                           .values = {{":v_id", each.uniqueId}, {":v_levelno", AttributeValue(levelNo)}},
                           .scanForward = false});
    }
    if (queries.empty()) {
        FacebookHelper::Instance().CallOnLevelScoreFetched();
        co_return;
    }
    bool everyone = false;
    {
        // The inner block ends this object's life before CallOnLevelScoreFetched runs, so whoever
        // reacts to that call no longer finds this fetch among the asking levels.
        const AskingLevel asking(levelNo);
        const std::vector<AllPagesResult> answers = co_await readEvery(road, std::move(queries));
        for (const AllPagesResult& answer : answers)
            for (const Item& item : answer.items) FillFriendsLevelsData(readFriendsLevelData(item));
        everyone = everyoneAnswered(answers, "GetUserFriendsLevelsScoreHelper Exception: ");
    }
    // A fetch that missed a friend leaves the level unmarked, so the next showing asks again; the panels that waited
    // for it show what came.
    std::vector<int>& fetched = ServerDataManager::Instance().lstFetchedLevelNo;
    // The level is marked before the call below, and the search keeps it from being listed twice
    // when two fetches of it both succeed.
    if (everyone && std::ranges::find(fetched, levelNo) == fetched.end()) fetched.push_back(levelNo);
    FacebookHelper::Instance().CallOnLevelScoreFetched();
}

}  // namespace

// The fields are filled by position, so the order here must follow the struct.
FriendsAllData FillFriendsLastUnlockedLevels(const Item& item) {
    return {textOf(item, "FB_Id"), textOf(item, "Unique_Id"), numberOf(item, "LastUnlockedLevel"),
            numberOf(item, "Gold")};
}

// The cloud id comes first here, while FriendsAllData starts with the FB_Id. Both are strings, so
// swapping them would still compile.
FriendsLevelData readFriendsLevelData(const Item& item) {
    return {textOf(item, "Unique_Id"), textOf(item, "FB_Id"), numberOf(item, "LevelNo"), numberOf(item, "LevelScore")};
}

void GetFriendsLastUnlockedLevels(CloudRoad road) {
    if (!cloudSync().AWSSync || !isInternetAvailable()) return;
    controller().start(fetchLastUnlockedLevels(road));
}

void AfterFriendLastUnlockedLevelFatched(std::vector<FriendsAllData> rows) {
    // Of rows with level 40 and 10 gold, level 40 and 25 gold, and level 38 and 900 gold, the
    // second comes first: gold counts only between equal levels.
    std::ranges::stable_sort(rows, [](const FriendsAllData& a, const FriendsAllData& b) {
        return a.LastUnlockedLevel != b.LastUnlockedLevel ? a.LastUnlockedLevel > b.LastUnlockedLevel : a.Gold > b.Gold;
    });
    if (rows.empty()) return;
    const FriendsAllData& chosen = rows.front();
    ServerFriendsData* entry = FacebookHelper::Instance().lstServerFriendData.find(chosen.FB_Id);
    // The friend may have left the list while the query ran; the row is then dropped.
    if (!entry) return;
    entry->LastUnlockLevel = chosen.LastUnlockedLevel;
    entry->uniqueId = chosen.Unique_Id;
}

void GetUserFriendsLevelsScore(int levelNo, CloudRoad road) {
    if (!cloudSync().AWSSync || !isInternetAvailable()) return;
    controller().start(fetchFriendsLevelScores(levelNo, road));
}

void FillFriendsLevelsData(const FriendsLevelData& row) {
    if (row.LevelScore < 1) return;
    FacebookHelper& facebook = FacebookHelper::Instance();
    // A row written as a guest carries the guest id: the friend is the one whose cloud id wrote it.
    const auto owner = std::ranges::find(facebook.lstServerFriendData, row.Unique_Id, &ServerFriendsData::uniqueId);
    // A row whose cloud id belongs to no listed friend is dropped, even if its FB_Id would match
    // one.
    if (owner == facebook.lstServerFriendData.end()) return;
    facebook.lstPlayingFriendLevelData.raise(owner->id, row.LevelNo, row.LevelScore);
}

void FillUserLocalLevels() {
    FacebookHelper& facebook = FacebookHelper::Instance();
    ServerFriendsData* own = facebook.lstServerFriendData.find(facebook.MeId);
    if (own) own->LastUnlockLevel = profile().LastUnlockedLevel;
    for (const LevelData* record : gameData().levels.LevelDetails()) {
        // A made-up score is none of the player's to show beside the friends'.
        if (record->Substitute) continue;
        // Without an own entry in the friend list, only levels that already have a result under
        // MeId are updated and none is added.
        if (own || facebook.lstPlayingFriendLevelData.find(facebook.MeId, record->LevelNo))
            facebook.lstPlayingFriendLevelData.set(facebook.MeId, record->LevelNo, record->LevelScore);
    }
}

}  // namespace puffmere
