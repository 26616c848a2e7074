#include "social/friend_progress.h"

#include "backend/data_base_manager.h"
#include "backend/records/cloud_road.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "engine/core/paths.h"
#include "platform/embedded_cloud.h"
#include "save/game_data_manager.h"
#include "social/facebook_helper.h"
#include "social/server_data_manager.h"
#include "support/game.h"

namespace puffmere {
namespace {

// Ann, logged in, with two friends who play on this machine's cloud: Amy, with two profiles, and Bob, with two at
// one level.
void playerWithFriends() {
    bootOnAFreshCloud(Consent::Given);
    drive("login 1001 Ann\nlogout");
    const std::string cloud = "--cloud-dir " + cloudFolder().string();
    driveProgram(engine::dataFolder() / "amy", "login 2001 Amy\nsocial friend 1001 Ann", cloud);
    driveProgram(engine::dataFolder() / "bob", "login 2002 Bob\nsocial friend 1001 Ann", cloud);
    drive("progress 5\nwait 2\nlogin 1001 Ann\nwait 1");
    ASSERT_TRUE(FacebookHelper::Instance().lstServerFriendData.contains("2001"));
    ASSERT_TRUE(FacebookHelper::Instance().lstServerFriendData.contains("2002"));
    for (const std::string_view row : {
             R"({"Unique_Id": "cloud-amy-1", "FB_Id": "2001", "LastUnlockedLevel": 40, "Gold": 900})",
             R"({"Unique_Id": "cloud-amy-2", "FB_Id": "2001", "LastUnlockedLevel": 55, "Gold": 5})",
             R"({"Unique_Id": "cloud-bob-1", "FB_Id": "2002", "LastUnlockedLevel": 30, "Gold": 120})",
             R"({"Unique_Id": "cloud-bob-2", "FB_Id": "2002", "LastUnlockedLevel": 30, "Gold": 300})",
         })
        drive(fmt::format("cloud put pf_userprofile {}", row));
}

const ServerFriendsData& friendRow(std::string_view id) {
    const ServerFriendsData* row = FacebookHelper::Instance().lstServerFriendData.find(id);
    if (!row) throw std::runtime_error("no friend " + std::string(id));
    return *row;
}

void fetchLastLevels() {
    int raised = 0;
    const engine::Tracked listener;
    OnFriendsLastUnlockedLevelFetched.subscribe(&listener, [&] { ++raised; });
    GetFriendsLastUnlockedLevels();
    ASSERT_TRUE(runUntil([&] { return raised > 0; }, 10));
    drive("wait 0.5");
    EXPECT_EQ(raised, 1);
}

int scoreOf(std::string_view id, int level) {
    const PlayingFriendsLevelData* entry = FacebookHelper::Instance().lstPlayingFriendLevelData.find(id, level);
    return entry ? entry->score : -1;
}

TEST(FriendProgress, EachFriendIsWhereTheirFurthestProfileIsThenTheRichest) {
    playerWithFriends();
    fetchLastLevels();
    EXPECT_EQ(friendRow("2001").LastUnlockLevel, 55);
    EXPECT_EQ(friendRow("2001").uniqueId, "cloud-amy-2");
    EXPECT_EQ(friendRow("2002").LastUnlockLevel, 30);
    EXPECT_EQ(friendRow("2002").uniqueId, "cloud-bob-2") << "at equal levels the one with more Gold";

    // A failed query leaves that friend's fetch unfinished: no event, and the other friend is still read.
    drive("cloud put pf_userprofile {\"Unique_Id\": \"cloud-bob-3\", \"FB_Id\": \"2002\", \"LastUnlockedLevel\": 70}");
    int raised = 0;
    const engine::Tracked listener;
    OnFriendsLastUnlockedLevelFetched.subscribe(&listener, [&] { ++raised; });
    drive("cloud fail 1");
    GetFriendsLastUnlockedLevels();
    drive("wait 1");
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(friendRow("2002").LastUnlockLevel, 70) << "the friend whose query answered is updated";
}

// A friend who has no profile row at all: the table service's road counts the friend as answered with nothing, the
// proxy's road does not, so that pass over the friends raises no event; the friends found are updated on both.
TEST(FriendProgress, OverTheProxyAFriendWithoutAProfileLeavesThePassUnfinished) {
    playerWithFriends();
    FacebookHelper::Instance().lstServerFriendData.add({"2003", "Cid"});
    for (const bool proxy : {false, true}) {
        SCOPED_TRACE(proxy ? "proxy" : "tables");
        int raised = 0;
        const engine::Tracked listener;
        OnFriendsLastUnlockedLevelFetched.subscribe(&listener, [&] { ++raised; });
        GetFriendsLastUnlockedLevels(proxy ? proxyRoad() : gameRoad());
        drive("wait 3");
        EXPECT_EQ(raised, proxy ? 0 : 1);
        EXPECT_EQ(friendRow("2001").LastUnlockLevel, 55);
        EXPECT_EQ(friendRow("2002").uniqueId, "cloud-bob-2");
        EXPECT_EQ(friendRow("2003").LastUnlockLevel, 0);
    }
}

TEST(FriendProgress, ScoresOnALevelAreFiledUnderTheFriendWhoseCloudIdWroteThem) {
    playerWithFriends();
    fetchLastLevels();
    // Amy played level 30 as a guest; Bob's row has no score.
    drive(
        R"(cloud put pf_leveldata {"Unique_Id": "cloud-amy-2", "LevelNo": 30, "LevelScore": 6100, "FB_Id": "1111111"})");
    drive(R"(cloud put pf_leveldata {"Unique_Id": "cloud-bob-2", "LevelNo": 30, "LevelScore": 0, "FB_Id": "2002"})");
    int redraws = 0;
    const engine::Tracked listener;
    FacebookHelper::OnServerFatchResponse.subscribe(&listener, [&] { ++redraws; });
    drive("cloud requests");
    GetUserFriendsLevelsScore(30);
    ASSERT_TRUE(runUntil([&] { return redraws > 0; }, 10));
    EXPECT_EQ(scoreOf("2001", 30), 6100);
    EXPECT_EQ(scoreOf("1111111", 30), -1) << "never under the guest id";
    EXPECT_EQ(scoreOf("2002", 30), -1) << "a score of 0 changes nothing";
    const std::vector<int>& fetched = ServerDataManager::Instance().lstFetchedLevelNo;
    EXPECT_EQ(std::ranges::count(fetched, 30), 1);
    const std::vector<std::string> sent = drive("cloud requests")["requests"];
    EXPECT_EQ(
        std::ranges::count_if(sent, [](const std::string& each) { return each.starts_with("Query pf_leveldata"); }), 2);

    // A lower score keeps the entry's; a higher one raises it. Only friends who reached the level are asked.
    drive(R"(cloud put pf_leveldata {"Unique_Id": "cloud-amy-2", "LevelNo": 30, "LevelScore": 4200, "FB_Id": "2001"})");
    GetUserFriendsLevelsScore(30);
    ASSERT_TRUE(runUntil([&] { return redraws > 1; }, 10));
    EXPECT_EQ(scoreOf("2001", 30), 6100);
    drive("cloud requests");
    GetUserFriendsLevelsScore(31);
    ASSERT_TRUE(runUntil([&] { return redraws > 2; }, 10));
    const std::vector<std::string> asked = drive("cloud requests")["requests"];
    EXPECT_EQ(
        std::ranges::count_if(asked, [](const std::string& each) { return each.starts_with("Query pf_leveldata"); }), 1)
        << "Bob, at 30, is not asked for level 31";
}

TEST(FriendProgress, TheLocalStoreKeepsTheBestScoreAndARisingLevel) {
    bootOnAFreshCloud(Consent::Given);
    ServerDataManager& store = ServerDataManager::Instance();
    store.SetUserLevelDataToXML(1, 5000);
    EXPECT_EQ(store.Fetch_LastUnlockLevel("1111111"), 1);
    store.Check_ServerUserLevel("1111111", 1, 3000);
    store.Update_LastUnlockLevel("1111111", 5000);
    EXPECT_EQ(store.Fetch_LastUnlockLevel("1111111"), levelWorld().TOTAL_LEVELS);
    store.Update_LastUnlockLevel("1111111", 12);
    store.Update_ServerUserId("2001", "Amy");
    const std::vector<std::string> ids{"2001"};
    FacebookHelper::Instance().lstPlayingFriendLevelData.clear();
    store.GetUserFriendDataFromLocal(ids);
    EXPECT_EQ(scoreOf("2001", 1), 5000) << "the guest's levels stay with the account that logged in";
    EXPECT_EQ(friendRow("2001").LastUnlockLevel, levelWorld().TOTAL_LEVELS);
}

// A score that the level sync made up for a level passed without a result is none of the player's to show beside the
// friends' scores; their own results are.
TEST(FriendProgress, AMadeUpScoreIsNotThePlayersOwnBesideTheFriends) {
    bootOnAFreshCloud(Consent::Given);
    drive("progress 5\nwait 2\nlogin 1001 Ann\nwait 1");
    LevelProgress& levels = gameData().levels;
    levels.getlevelNode(3)->Substitute = 1;
    FacebookHelper& facebook = FacebookHelper::Instance();
    facebook.lstPlayingFriendLevelData.clear();
    FillUserLocalLevels();
    EXPECT_EQ(scoreOf(facebook.MeId, 2), levels.GetLevelData(2)->LevelScore);
    EXPECT_EQ(scoreOf(facebook.MeId, 3), -1);
}

// The legacy friend-data server's road, which no road of the game takes: its entries send nothing, its requests read
// the friends' results when something sends them.
TEST(FriendProgress, TheLegacyRoadKeepsItsHandlerAndItsRequestsReadTheFriendsResults) {
    playerWithFriends();
    drive("cloud requests");
    ServerDataManager& store = ServerDataManager::Instance();
    bool called = false;
    const std::vector<std::string> ids{"2001", "2002"};
    store.GetLevelData(ids, 30, [&](std::optional<std::vector<StoreUserData>>) { called = true; });
    store.UpdateLevelData("1001", 3, 5000);
    drive("wait 1");
    EXPECT_FALSE(called);
    EXPECT_TRUE(drive("cloud requests")["requests"].empty());

    drive(R"(cloud put pf_leveldata {"Unique_Id": "cloud-amy-1", "LevelNo": 30, "LevelScore": 777})");
    std::optional<std::vector<StoreUserData>> answer;
    bool answered = false;
    const std::vector<int> levels{30};
    legacy::askFriendScores(ids, levels, [&](std::optional<std::vector<StoreUserData>> results) {
        answered = true;
        answer = std::move(results);
    });
    ASSERT_TRUE(runUntil([&] { return answered; }, 15));
    ASSERT_TRUE(answer.has_value());
    ASSERT_FALSE(answer->empty());
    EXPECT_EQ(answer->front().key, "2001");
    EXPECT_EQ(answer->front().level, 30);
}

// The legacy server's full reply about the player: its better scores come in, the coins of a first merge are given
// once, and a missing reply merges nothing.
TEST(FriendProgress, TheLegacyFullReplyRaisesOnlyBetterScoresAndGivesItsCoinsOnce) {
    bootGame(Consent::Given);
    ServerDataManager& store = ServerDataManager::Instance();
    prefs::isUserLoggedin.set(1);
    engine::IntPref{"FBGivenCoins"}.set(0);
    LevelScores& scores = FacebookHelper::Instance().lstPlayingFriendLevelData;
    scores.set("1001", 3, 900);
    scores.set("1001", 4, 100);
    std::vector<bool> merges;
    const engine::Tracked listener;
    ServerDataManager::OnChangeServerDatails.subscribe(&listener, [&](bool merged) { merges.push_back(merged); });
    const std::string reply = R"(<Data><LevelData userId="1001" userName="Ann" LastLevel="12"/>
        <Level no="3" score="500"/><Level no="4" score="700"/><Level no="5" score="300"/></Data>)";

    store.UpdateUserCurrentlyResult(reply, "1001");
    EXPECT_EQ(scoreOf("1001", 3), 900) << "a lower server score leaves the better one";
    EXPECT_EQ(scoreOf("1001", 4), 700);
    EXPECT_EQ(scoreOf("1001", 5), 300);
    EXPECT_EQ(friendRow("1001").LastUnlockLevel, 12);
    EXPECT_EQ(prefs::FreeCoinStatus.get(), 10);
    prefs::FreeCoinStatus.set(3);
    store.UpdateUserCurrentlyResult(reply, "1001");
    EXPECT_EQ(prefs::FreeCoinStatus.get(), 3) << "the coins of a first merge come once";
    store.UpdateUserCurrentlyResult(std::nullopt, "11");
    EXPECT_EQ(merges, (std::vector<bool>{true, true, false}));

    // A game without the server answers a friend-score question at once, with nothing.
    store.isServerAvaiable = false;
    std::optional<std::vector<StoreUserData>> answer;
    const std::vector<std::string> ids{"2001"};
    store.GetLevelData(ids, 30, [&](std::optional<std::vector<StoreUserData>> results) { answer = results; });
    store.isServerAvaiable = true;
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->empty());
}

}  // namespace
}  // namespace puffmere
