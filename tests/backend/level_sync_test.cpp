#include "backend/level_sync.h"

#include "backend/cloud_player.h"
#include "backend/level_merge.h"
#include "backend/records/cloud_road.h"
#include "backend/records/profile_sync.h"
#include "backend/sync_indicator.h"
#include "core/profile.h"
#include "drive/frame_profile.h"
#include "engine/core/paths.h"
#include "platform/attribute_json.h"
#include "platform/cloud_backends.h"
#include "platform/cloud_fixture.h"
#include "platform/embedded_cloud.h"
#include "platform/remote_cloud.h"
#include "save/game_data_manager.h"
#include "screens/results/result_recorder.h"
#include "support/game.h"

namespace puffmere {
namespace {

std::vector<std::string> sentToTheCloud() { return drive("cloud requests")["requests"]; }

long countSent(const std::vector<std::string>& sent, std::string_view operation) {
    return std::ranges::count_if(sent, [&](const std::string& each) { return each.starts_with(operation); });
}

Json levelRows() { return drive("cloud rows pf_leveldata")["rows"]; }

Json rowOf(int level) {
    for (const Json& row : levelRows())
        if (row["LevelNo"] == level) return row;
    return Json::object();
}

int rowScore(int level) { return rowOf(level).value("LevelScore", -1); }

// A player on a cloud of their own who has won levels 1 to reached - 1, once the sync at launch has sent them up. A
// cloud over the network answers in real time.
void playerAt(int reached, bool overTheNetwork = false) {
    bootOnAFreshCloud(Consent::Given);
    drive(fmt::format("progress {}", reached));
    const auto landed = [&] {
        return !profile().UniqueId.empty() && !isLevelSyncRunning() &&
               levelRows().size() == static_cast<size_t>(reached - 1);
    };
    ASSERT_TRUE(overTheNetwork ? runUntilAnswered(landed, 20) : runUntil(landed, 10));
    drive("wait 0.5");
}

void syncLevels() {
    GetUserLevelsData();
    ASSERT_TRUE(runUntil([] { return !isLevelSyncRunning(); }, 20));
}

int deviceScore(int level) {
    const LevelData* record = gameData().levels.GetLevelData(level);
    return record ? record->LevelScore : -1;
}

TEST(LevelSync, LevelsGoUpEachUnderItsConditionAndComeBackAfterAReinstall) {
    playerAt(40);
    const std::vector<std::string> sent = sentToTheCloud();
    EXPECT_EQ(countSent(sent, "PutItem pf_leveldata"), 39) << testing::PrintToString(sent);
    EXPECT_EQ(countSent(sent, "BatchWriteItem"), 0) << "a batch carries no condition";
    EXPECT_EQ(countSent(sent, "Query pf_leveldata"), 2) << "the sync's read, and the upload's of the rows that stand";
    EXPECT_STREQ(shownSyncIcon(), "success");
    for (int level = 1; level < 40; ++level) EXPECT_EQ(rowScore(level), deviceScore(level)) << level;

    // The same player on a wiped device, whose profile has told it how far it had come.
    std::map<int, int> before;
    for (int level = 1; level < 40; ++level) before[level] = deviceScore(level);
    gameData().levels.Delete_All_Level_Data();
    profile().LastUnlockedLevel = 40;
    syncLevels();
    for (const auto& [level, score] : before) EXPECT_EQ(deviceScore(level), score) << level;
    EXPECT_EQ(profile().LastUnlockedLevel, 40);
    // Only the level that the player stands on goes up, so that the cloud knows where that is.
    EXPECT_TRUE(runUntil([] { return levelRows().size() == 40; }, 10));
    EXPECT_EQ(rowScore(40), 0);
}

// A veteran's first sync sends thousands of levels up. Its frames timed by the levels that it handles, the same on any
// machine at any load, none takes more than the merge's look at each level, and copying, sorting out and sending them
// goes a slice a frame.
TEST(LevelSync, AVeteransFirstSyncSpreadsItsWorkOverFrames) {
    bootOnAFreshCloud(Consent::Given);
    struct ByWork {
        ByWork() {
            driver::timeFramesBy([] { return static_cast<double>(levelSyncWork()); });
        }
        ~ByWork() { driver::timeFramesBy(nullptr); }
    } clock;
    const size_t before = levelSyncWork();
    drive("profile start\nprogress 4335");
    ASSERT_TRUE(runUntil([] { return !isLevelSyncRunning() && levelRows().size() == 4334; }, 30));
    const Json frames = drive("profile stop 2");
    const size_t levels = gameData().levels.LevelDetails().size();
    EXPECT_GE(levelSyncWork() - before, 3 * (levels - 1)) << "each level merged, taken and sent";
    EXPECT_LE(frames["costliest"][0]["ms"], levels) << "the merge";
    EXPECT_LE(frames["costliest"][1]["ms"], TableStore::rowsPerFrame + TableStore::batchLimit) << "any other frame";
}

TEST(LevelSync, TheBetterScoreWinsOnEachSideByLevelNumberDespiteGapsInTheCloud) {
    playerAt(10);
    // The cloud holds levels 2 and 5 only: level 2 better than the device, level 5 worse.
    const std::string id = profile().UniqueId;
    drive(fmt::format(
        R"(cloud put pf_leveldata {{"Unique_Id": "{}", "LevelNo": 2, "LevelScore": 999999, "LevelStar": 3}})", id));
    drive(fmt::format(R"(cloud put pf_leveldata {{"Unique_Id": "{}", "LevelNo": 5, "LevelScore": 1, "LevelStar": 1}})",
                      id));
    const int deviceFive = deviceScore(5);
    syncLevels();
    EXPECT_EQ(deviceScore(2), 999999) << "the cloud's better result is taken";
    EXPECT_EQ(gameData().levels.GetLevelData(2)->LevelStar, 3);
    ASSERT_TRUE(runUntil([&] { return rowScore(5) == deviceFive; }, 10)) << "the device's better result goes up";
    EXPECT_EQ(rowScore(2), 999999);
    EXPECT_EQ(rowScore(0), -1) << "no level 0 is ever made";
    for (int level = 1; level < 10; ++level) EXPECT_GT(rowScore(level), 0) << level;
}

TEST(LevelSync, AFailedReadEndsTheSyncQuietlyAndTheIconFails) {
    playerAt(6);
    sentToTheCloud();
    const int scoreBefore = deviceScore(3);
    // A better result than the cloud's, which a merge would send up.
    gameData().levels.CreateNode(4)->LevelScore += 1000;
    drive("cloud fail 1");
    syncLevels();
    const auto sentNow = sentToTheCloud();
    EXPECT_EQ(countSent(sentNow, "PutItem pf_leveldata") + countSent(sentNow, "UpdateItem pf_leveldata"), 0)
        << testing::PrintToString(sentNow);
    EXPECT_EQ(deviceScore(3), scoreBefore);
    EXPECT_EQ(profile().LastUnlockedLevel, 6);
    EXPECT_TRUE(runUntil([] { return std::string_view(shownSyncIcon()) == "failure"; }, 20));

    // Offline, nothing is sent and the game plays on.
    drive("online off");
    GetUserLevelsData();
    EXPECT_FALSE(isLevelSyncRunning());
    drive("wait 1");
    EXPECT_TRUE(sentToTheCloud().empty());
    drive("online on");
    gameData().levels.CreateNode(3)->LevelScore += 1000;
    syncLevels();
    EXPECT_TRUE(runUntil([&] { return rowScore(3) == scoreBefore + 1000; }, 10));
}

// The sync's read in pages of three rows, of which the second is lost on the way or comes as the table service's
// client reads a reply cut short. The upload's reads, which are consistent, go through as they are.
class OnePageGoesWrong : public ForwardingTables {
public:
    using ForwardingTables::ForwardingTables;
    using TableStore::query;
    PageResult wrong;
    int pages = 0;

    void query(QueryRequest request, Reply<PageResult> done) override {
        if (request.consistentRead) return inner_.query(std::move(request), std::move(done));
        request.limit = 3;
        inner_.query(std::move(request), [this, done = std::move(done)](PageResult page) mutable {
            done(++pages == 2 ? wrong : std::move(page));
        });
    }
};

// A page that goes wrong half way through a read: a lost one ends the sync before the merge, so that no row of the
// pages before it is taken; one that could not be read has the read start again from the first page, and the merge
// has every row.
TEST(LevelSync, APageThatGoesWrongHalfWayEndsTheSyncOrHasItReadAgain) {
    playerAt(10);
    const std::string id = profile().UniqueId;
    // The rows come from the highest level down: levels 9 and 2 stand on the first and the last page.
    for (const int level : {9, 2})
        drive(fmt::format(
            R"(cloud put pf_leveldata {{"Unique_Id": "{}", "LevelNo": {}, "LevelScore": 99999999, "LevelStar": 3}})",
            id, level));
    const int nineBefore = deviceScore(9), twoBefore = deviceScore(2);
    struct Case {
        std::string name;
        PageResult wrong;
        int pages;
        bool merged;
    };
    const std::vector<Case> cases = {
        {"lost", PageResult{{CloudFault::Network, "no connection"}}, 2, false},
        // Nine rows in three full pages and an empty one, after the two of the read that went wrong.
        {"unreadable", remote_answers::tablePage(R"({"Items": [{"LevelNo": {"N": "3"})"), 6, true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        OnePageGoesWrong cloud(tableStore());
        cloud.wrong = each.wrong;
        GetUserLevelsData({.store = &cloud});
        ASSERT_TRUE(runUntil([] { return !isLevelSyncRunning(); }, 20));
        EXPECT_EQ(deviceScore(9), each.merged ? 99999999 : nineBefore);
        EXPECT_EQ(deviceScore(2), each.merged ? 99999999 : twoBefore);
        EXPECT_EQ(cloud.pages, each.pages);
    }
}

TEST(LevelSync, ASyncAskedForDuringOneRunsOnceAfterIt) {
    playerAt(4);
    sentToTheCloud();
    drive("cloud delay 0.5");
    GetUserLevelsData();
    GetUserLevelsData();
    GetUserLevelsData();
    ASSERT_TRUE(runUntil([] { return !isLevelSyncRunning(); }, 20));
    drive("cloud delay 0");
    EXPECT_EQ(countSent(sentToTheCloud(), "Query pf_leveldata"), 2);
}

TEST(LevelSync, AResultKeepsTheStoredBestScoreAndStarsEachOnItsOwn) {
    playerAt(3);
    const std::string id = profile().UniqueId;
    drive(fmt::format(
        R"(cloud put pf_leveldata {{"Unique_Id": "{}", "LevelNo": 7, "LevelScore": 5000, "LevelStar": 1, "Category": "Default"}})",
        id));
    LevelData loss;
    loss.LevelNo = 7;
    loss.LevelScore = 0;
    loss.LevelStar = 2;
    loss.LevelRetry = 4;
    UpdateUserLevelData(loss);
    ASSERT_TRUE(runUntil([] { return rowOf(7).value("LevelRetry", 0) == 4; }, 10)) << rowOf(7).dump();
    const Json row = rowOf(7);
    EXPECT_EQ(row["LevelScore"], 5000);
    EXPECT_EQ(row["LevelStar"], 2);
    EXPECT_EQ(row["Category"], "Default") << "what the row held stays";

    // A first result makes the row, with the player's ids.
    LevelData first;
    first.LevelNo = 8;
    first.LevelScore = 1200;
    first.LevelStar = 1;
    UpdateUserLevelData(first);
    ASSERT_TRUE(runUntil([] { return rowScore(8) == 1200; }, 10));
    const Json made = rowOf(8);
    EXPECT_EQ(made["Unique_Id"], id);
    EXPECT_EQ(made["CompTime"], "NA");
    EXPECT_TRUE(made.contains("UpdatedDateTime"));
}

TEST(LevelSync, AReplaysNewBestReachesTheCloudAtOnceAndComesBackAfterAReinstall) {
    playerAt(18);
    const std::string id = profile().UniqueId;
    LevelData& seventeen = *gameData().levels.CreateNode(17);
    seventeen.LevelScore = 290451;
    seventeen.LevelStar = 2;
    drive(fmt::format(
        R"(cloud put pf_leveldata {{"Unique_Id": "{}", "LevelNo": 17, "LevelScore": 290451, "LevelStar": 2}})", id));
    session().LevelNo = 17;
    const auto replay = [](int score, int stars) {
        return recordWin({.levelNo = 17, .score = score, .ratings = stars}, 4);
    };

    // More stars at the same score are a new best too.
    replay(290451, 3);
    ASSERT_TRUE(runUntil([] { return rowOf(17).value("LevelStar", 0) == 3; }, 10)) << rowOf(17).dump();
    EXPECT_EQ(rowScore(17), 290451);

    sentToTheCloud();
    replay(615855, 3);
    ASSERT_TRUE(runUntil([] { return rowScore(17) == 615855; }, 10)) << rowOf(17).dump();
    EXPECT_EQ(rowOf(17)["LevelStar"], 3);
    EXPECT_EQ(rowOf(17)["RemainingMoves"], 4);

    // A replay that betters nothing has nothing to send.
    sentToTheCloud();
    replay(1000, 1);
    drive("wait 1");
    const std::vector<std::string> sent = sentToTheCloud();
    EXPECT_EQ(std::ranges::count_if(
                  sent, [](const std::string& each) { return each.find("pf_leveldata") != std::string::npos; }),
              0)
        << testing::PrintToString(sent);

    gameData().levels.Delete_All_Level_Data();
    profile().LastUnlockedLevel = 18;
    syncLevels();
    EXPECT_EQ(deviceScore(17), 615855);
}

// A level whose result the sync made up is passed, not won by the player: a loss of it goes up as a loss of a level
// never won does, without the made-up score, and the first own win of it is a first win.
TEST(LevelSync, ALevelWithAMadeUpResultIsNotYetWonByThePlayer) {
    playerAt(18);
    drive(fmt::format("cloud delete pf_leveldata Unique_Id={} LevelNo=17", profile().UniqueId));
    LevelData& seventeen = *gameData().levels.CreateNode(17);
    seventeen.LevelScore = 480000;
    seventeen.LevelStar = 3;
    seventeen.Substitute = 1;
    // Its first attempt is the player's first, from which the story of the level's first win counts.
    drive("pref LevelPlayingDate delete\nlevel 17");
    EXPECT_TRUE(drive("pref LevelPlayingDate")["value"].is_string());

    recordLoss({.levelNo = 17, .objectives = {}, .remainingObjString = "4_2"}, 0);
    ASSERT_TRUE(runUntil([] { return rowOf(17).contains("LevelRetry"); }, 10));
    EXPECT_EQ(rowScore(17), 0) << rowOf(17).dump();
    EXPECT_EQ(rowOf(17)["LevelStar"], 0);
    EXPECT_EQ(rowOf(17)["LevelRetry"], 1);

    const RecordedWin won = recordWin({.levelNo = 17, .score = 1000, .ratings = 1}, 4);
    EXPECT_TRUE(won.firstWin);
    EXPECT_FALSE(won.newBest);
    ASSERT_TRUE(runUntil([] { return rowScore(17) == 1000; }, 10)) << rowOf(17).dump();
    EXPECT_EQ(rowOf(17)["RemainingObjectives"], "4_2");
    EXPECT_TRUE(recordWin({.levelNo = 17, .score = 2000, .ratings = 1}, 4).newBest);
}

// The padlocks that the toolbar of the open level shows, by the level that unlocks each.
std::set<std::string> padlocks(const Json& ui) {
    std::set<std::string> shown;
    for (const Json& text : ui["texts"])
        if (text["path"].get<std::string>().ends_with("unlock-leveltxt")) shown.insert(text["text"]);
    return shown;
}

// The locks of the five toolbar powers that follow the player's level, from the driver's answer.
std::map<std::string, std::string> followingLocks(const Json& answer) {
    std::map<std::string, std::string> locks;
    for (const char* id : {"1", "2", "4", "5", "6"}) locks[id] = answer["locks"][id];
    return locks;
}

// At level 24 the hammer, the swap and the plus are open; the bomb opens above 24 and the dart above 50.
const std::map<std::string, std::string> locksAtLevel24{
    {"4", "unlocked"}, {"2", "unlocked"}, {"6", "unlocked"}, {"1", "locked"}, {"5", "locked"}};

// Another device has taken the player to level 24: the profile's load raises the level before the level sync, which
// then finds the level where it stands. The powers follow the level all the same, after a restart and in a level.
TEST(LevelSync, ThePowersFollowTheLevelThatTheCloudsProfileRaised) {
    const std::filesystem::path data = engine::dataFolder() / "device";
    const std::string cloud = "--cloud-dir " + (engine::dataFolder() / "cloud").string();
    const std::string id = driveProgram(data, "progress 3\nwait 5\npref UserUniqueId", cloud).back()["value"];
    std::string script = fmt::format(
        R"(cloud put pf_userprofile {{"Unique_Id": "{}", "LastUnlockedLevel": 24, "Gold": 15, "FB_Id": "1111111"}})",
        id);
    for (int level = 3; level <= 24; ++level)
        script += fmt::format(
            "\ncloud put pf_leveldata {{\"Unique_Id\": \"{}\", \"LevelNo\": {}, \"LevelScore\": {}, "
            "\"LevelStar\": 2}}",
            id, level, level == 24 ? 0 : 5000 + level * 1000);

    const std::vector<Json> synced = driveProgram(data, script + "\ntap btn-play\nwait 10\nstate\npowers", cloud);
    ASSERT_EQ(synced.end()[-2]["unlocked"], 24);
    EXPECT_EQ(followingLocks(synced.back()), locksAtLevel24);

    const std::vector<Json> restarted =
        driveProgram(data, "powers\ntutorials off\nlevel 23\nsettle\nui", cloud + " --offline");
    EXPECT_EQ(followingLocks(restarted.front()), locksAtLevel24);
    EXPECT_EQ(padlocks(restarted.back()), std::set<std::string>{"Level 24"});
}

// A profile whose save fails starts no level sync: its load alone raised the level, and the powers follow it.
TEST(LevelSync, ThePowersFollowAProfilesLevelAlsoWhenNoLevelSyncComes) {
    playerAt(3);
    const std::string id = profile().UniqueId;
    drive(fmt::format(R"(cloud put pf_userprofile {{"Unique_Id": "{}", "LastUnlockedLevel": 24, "Gold": 15}})", id));
    drive("cloud fail 1 UpdateItem pf_userprofile");
    sentToTheCloud();
    ProfileSync::GetUserData(id);
    ASSERT_TRUE(runUntil([] { return profile().LastUnlockedLevel == 24; }, 10));
    drive("wait 1");
    EXPECT_EQ(countSent(sentToTheCloud(), "Query pf_leveldata"), 0);
    EXPECT_EQ(followingLocks(drive("powers")), locksAtLevel24);
}

// A sync that lands while a level is played: a power that the level teaches stays open for it, and one that the
// sync's level opens loses its padlock on the toolbar at once.
TEST(LevelSync, ASyncDuringALevelKeepsItsToolbarTrue) {
    playerAt(7);
    drive("tutorials off\nlevel 7\nsettle");
    syncLevels();
    EXPECT_TRUE(gameData().game.getPowerStatus(GameRewardType::Scissor)) << "level 7 teaches the hammer";
    EXPECT_FALSE(padlocks(drive("ui")).contains("Level 7"));

    drive("progress 20\nwait 3\nlevel 19\nsettle");
    ASSERT_TRUE(padlocks(drive("ui")).contains("Level 20"));
    for (int level = 20; level <= 21; ++level)
        drive(fmt::format(
            R"(cloud put pf_leveldata {{"Unique_Id": "{}", "LevelNo": {}, "LevelScore": 30000, "LevelStar": 2}})",
            profile().UniqueId, level));
    syncLevels();
    ASSERT_EQ(profile().LastUnlockedLevel, 21);
    EXPECT_TRUE(gameData().game.getPowerStatus(GameRewardType::Pluspower));
    EXPECT_EQ(padlocks(drive("ui")), std::set<std::string>{"Level 24"});
}

// Another device that saves the same level between this device's read of the row and its save.
class AnotherDeviceBetweenReadAndSave : public ForwardingTables {
public:
    using ForwardingTables::ForwardingTables;
    using TableStore::getItem;

    void getItem(GetItemRequest request, Reply<GetItemResult> done) override {
        Item theirs = request.key;
        theirs["LevelScore"] = 900000;
        theirs["LevelStar"] = 3;
        inner_.getItem(std::move(request), [this, theirs, done = std::move(done)](GetItemResult read) mutable {
            if (++reads_ > 1) return done(std::move(read));
            tableStore().putItem(
                {.table = std::string(levelTable), .item = theirs},
                [read = std::move(read), done = std::move(done)](WriteResult) mutable { done(std::move(read)); });
        });
    }

private:
    int reads_ = 0;
};

TEST(LevelSync, TwoDevicesSavingOneLevelAtOnceNeverLowerTheOthersBest) {
    playerAt(3);
    for (const bool proxy : {false, true}) {
        SCOPED_TRACE(proxy ? "proxy" : "tables");
        const int level = proxy ? 9 : 8;
        drive(fmt::format(
            R"(cloud put pf_leveldata {{"Unique_Id": "{}", "LevelNo": {}, "LevelScore": 5000, "LevelStar": 1}})",
            profile().UniqueId, level));
        AnotherDeviceBetweenReadAndSave raced(proxy ? proxyRoad().tables() : tableStore());
        LevelData mine;
        mine.LevelNo = level;
        mine.LevelScore = 6000;
        mine.LevelStar = 2;
        mine.LevelRetry = 5;
        UpdateUserLevelData(mine, {.store = &raced, .proxy = proxy});
        ASSERT_TRUE(runUntil([&] { return rowOf(level).value("LevelRetry", 0) == 5; }, 10)) << rowOf(level).dump();
        EXPECT_EQ(rowScore(level), 900000);
        EXPECT_EQ(rowOf(level)["LevelStar"], 3);
    }
}

// Another device of the player's that writes results of some levels once this device has read its rows: after the
// sync's read, or after the upload's own read, just before the upload writes.
class AnotherDeviceAfterARead : public ForwardingTables {
public:
    AnotherDeviceAfterARead(TableStore& inner, int read) : ForwardingTables(inner), read_(read) {}
    using TableStore::query;
    std::map<int, LevelResult> written;  // by level
    std::string player;                  // whose rows; the device's player's when empty

    void query(QueryRequest request, Reply<PageResult> done) override {
        inner_.query(std::move(request), [this, done = std::move(done)](PageResult page) mutable {
            if (++reads_ != read_ || written.empty()) return done(std::move(page));
            auto left = std::make_shared<size_t>(written.size());
            auto answer = std::make_shared<PageResult>(std::move(page));
            auto reply = std::make_shared<Reply<PageResult>>(std::move(done));
            for (const auto& [level, result] : written) {
                Item theirs{{"Unique_Id", player.empty() ? profile().UniqueId : player},
                            {"LevelNo", AttributeValue(level)},
                            {"LevelScore", AttributeValue(result.LevelScore)},
                            {"LevelStar", AttributeValue(result.LevelStar)}};
                tableStore().putItem({.table = std::string(levelTable), .item = std::move(theirs)},
                                     [left, answer, reply](WriteResult) {
                                         if (--*left == 0) (*reply)(std::move(*answer));
                                     });
            }
        });
    }

private:
    int read_;
    int reads_ = 0;
};

struct Race {
    std::string backend;
    int read;  // the read after which the other device writes: the sync's (1) or the upload's (2)
};
void PrintTo(const Race& race, std::ostream* out) { *out << race.backend << ", after read " << race.read; }

class LevelSyncRace : public testing::TestWithParam<Race> {};

// A sync that read a level lower than this device holds, or not at all, sends it up; what another device wrote better
// since, in its score or only in its stars, stays, and the upload adds to it only what this device holds better. The
// levels that nobody else touched go up as they are. On the embedded cloud and over the signed client alike.
TEST_P(LevelSyncRace, AnUploadNeverLowersWhatAnotherDeviceWroteAfterItsRead) {
    const bool overTheNetwork = GetParam().backend == "remote";
    const std::optional<CloudServers> servers = overTheNetwork ? startCloudServers() : std::nullopt;
    std::optional<RemoteCloudInUse> remote;
    if (overTheNetwork) {
        if (!servers) GTEST_SKIP() << "the independent servers are not installed here";
        remote.emplace(*servers);
        setCloudFolder(engine::dataFolder() / "cloud");
        ASSERT_TRUE(drive("cloud seed").value("ok", false));
    }
    playerAt(10, overTheNetwork);
    const std::string id = profile().UniqueId;
    for (const int level : {4, 6})
        drive(fmt::format(
            R"(cloud put pf_leveldata {{"Unique_Id": "{}", "LevelNo": {}, "LevelScore": 1, "LevelStar": 1}})", id,
            level));
    const auto hold = [](int level, int score, int stars) {
        LevelData* record = gameData().levels.CreateNode(level);
        record->LevelScore = score;
        record->LevelStar = stars;
    };
    hold(4, 100000, 2);
    hold(6, 100000, 2);
    hold(10, 100000, 1);
    hold(11, 100000, 3);
    profile().LastUnlockedLevel = 12;

    AnotherDeviceAfterARead raced(tableStore(), GetParam().read);
    raced.written = {
        {4, {4, 900000, 3}},    // stood lower at the sync's read
        {10, {10, 100000, 3}},  // new to the cloud, better only in its stars
        {11, {11, 800000, 1}},  // new to the cloud, better in its score and worse in its stars
        {12, {12, 5000, 2}},    // the level that this device has just unlocked, and the other has won
    };
    GetUserLevelsData({.store = &raced});
    ASSERT_TRUE(runUntilAnswered([] { return !isLevelSyncRunning() && rowScore(6) == 100000; }, 20)) << rowOf(6).dump();
    const auto best = [](int level) {
        const Json row = rowOf(level);
        return std::pair{row.value("LevelScore", -1), row.value("LevelStar", -1)};
    };
    EXPECT_EQ(best(4), std::pair(900000, 3));
    EXPECT_EQ(best(6), std::pair(100000, 2)) << "nobody else wrote it";
    EXPECT_EQ(best(10), std::pair(100000, 3));
    EXPECT_EQ(best(11), std::pair(800000, 3)) << "each half at its best";
    EXPECT_EQ(best(12), std::pair(5000, 2));
    for (int level = 1; level < 10; ++level) EXPECT_GT(rowScore(level), 0) << level;
}

INSTANTIATE_TEST_SUITE_P(BothBackends, LevelSyncRace,
                         testing::Values(Race{"embedded", 1}, Race{"embedded", 2}, Race{"remote", 1},
                                         Race{"remote", 2}),
                         [](const testing::TestParamInfo<Race>& info) {
                             return info.param.backend +
                                    (info.param.read == 1 ? "AfterTheSyncsRead" : "AfterTheUploadsRead");
                         });

TEST(LevelSync, AnUploadSendsEachLevelOnceAndNoLevelZero) {
    const std::vector<LevelData> records = [] {
        std::vector<LevelData> made;
        for (int level = 0; level <= 60; ++level) {
            LevelData record;
            record.LevelNo = level;
            record.LevelScore = 100 + level;
            record.Unique_Id = "someone";
            record.CompTime = "";
            made.push_back(record);
        }
        return made;
    }();
    const Item item = levelUploadItem(records[3], 0);
    EXPECT_EQ(item.at("CompTime").text(), "0");
    EXPECT_EQ(item.at("RemainingObjectives").text(), "NA");
    EXPECT_FALSE(item.contains("Status")) << "an upload's put replaces the row whole, without the single save's fields";
    EXPECT_EQ(item.at("UpdatedDate").text(), "1970-01-01");

    playerAt(2);
    sentToTheCloud();
    std::vector<int> levels;
    for (int level = 0; level <= 60; ++level) levels.push_back(level);
    levels.push_back(7);
    std::optional<BatchOutcome> outcome;
    UploadUserLevelData(levels, records, [&](BatchOutcome done) { outcome = std::move(done); });
    ASSERT_TRUE(runUntil([&] { return outcome.has_value(); }, 10));
    EXPECT_TRUE(outcome->ok());
    EXPECT_EQ(outcome->requests, 60);
    EXPECT_EQ(countSent(sentToTheCloud(), "PutItem pf_leveldata"), 60);
    EXPECT_EQ(drive("cloud rows pf_leveldata Unique_Id=someone")["rows"].size(), 60u);

    // A write that fails ends the upload once the 25 sent with it have answered: the ones after them are not sent.
    drive("cloud fail 1 PutItem");
    outcome.reset();
    sentToTheCloud();
    std::vector<LevelData> someoneElse = records;
    for (LevelData& record : someoneElse) record.Unique_Id = "someone-else";
    UploadUserLevelData(levels, someoneElse, [&](BatchOutcome done) { outcome = std::move(done); });
    ASSERT_TRUE(runUntil([&] { return outcome.has_value(); }, 10));
    EXPECT_FALSE(outcome->ok());
    EXPECT_EQ(countSent(sentToTheCloud(), "PutItem pf_leveldata"), 25);
    EXPECT_EQ(drive("cloud rows pf_leveldata Unique_Id=someone-else")["rows"].size(), 24u);
}

// An upload sends the records of the player that they name, as after a switch to another account has overtaken it: a
// row that another device made in between is read and raised under that player's id, and none is made for the
// device's player.
TEST(LevelSync, ARowMadeInBetweenIsRaisedUnderThePlayerThatTheUploadSendsFor) {
    playerAt(2);
    LevelData record;
    record.LevelNo = 5;
    record.LevelScore = 100;
    record.LevelStar = 1;
    record.Unique_Id = "someone";
    AnotherDeviceAfterARead raced(tableStore(), 1);
    raced.player = "someone";
    raced.written = {{5, {5, 999, 3}}};
    std::optional<BatchOutcome> outcome;
    UploadUserLevelData({5}, {record}, [&](BatchOutcome done) { outcome = std::move(done); }, {.store = &raced});
    ASSERT_TRUE(runUntil([&] { return outcome.has_value(); }, 10));
    EXPECT_TRUE(outcome->ok());
    const Json theirs = drive("cloud rows pf_leveldata Unique_Id=someone")["rows"];
    ASSERT_EQ(theirs.size(), 1u) << theirs.dump();
    EXPECT_EQ(theirs[0]["LevelScore"], 999);
    EXPECT_EQ(theirs[0]["LevelStar"], 3);
    const Json mine = drive("cloud rows pf_leveldata Unique_Id=" + profile().UniqueId)["rows"];
    EXPECT_FALSE(std::ranges::any_of(mine, [](const Json& row) { return row["LevelNo"] == 5; }))
        << "the device's player played no level 5: " << mine.dump();
}

// A switch to another account that comes while a result's save waits for its read: the result is still the player's
// who made it, so the row that the level lacked is made under their id and Facebook id, and none for the account that
// the device went over to.
class ASwitchDuringTheRead : public ForwardingTables {
public:
    using ForwardingTables::ForwardingTables;
    using TableStore::getItem;

    void getItem(GetItemRequest request, Reply<GetItemResult> done) override {
        inner_.getItem(std::move(request), [done = std::move(done)](GetItemResult read) mutable {
            profile().UniqueId = "the-other-account";
            done(std::move(read));
        });
    }
};

TEST(LevelSync, AResultOvertakenByASwitchMakesItsRowUnderThePlayerWhoseResultItIs) {
    playerAt(2);
    const std::string player = profile().UniqueId;
    LevelData record;
    record.LevelNo = 7;
    record.LevelScore = 4321;
    record.LevelStar = 2;
    record.Unique_Id = player;
    record.FB_Id = "fb-of-the-player";
    ASwitchDuringTheRead raced(tableStore());
    UpdateUserLevelData(record, {.store = &raced});
    const auto rowsOf = [](const std::string& id) { return drive("cloud rows pf_leveldata Unique_Id=" + id)["rows"]; };
    const auto level7 = [](const Json& row) { return row["LevelNo"] == 7; };
    EXPECT_TRUE(runUntil([&] { return std::ranges::any_of(rowsOf(player), level7); }, 5)) << rowsOf(player).dump();
    runFor(1);
    const Json theirs = rowsOf(player);
    const auto row = std::ranges::find_if(theirs, level7);
    ASSERT_NE(row, theirs.end());
    EXPECT_EQ((*row)["LevelScore"], 4321);
    EXPECT_EQ((*row)["FB_Id"], "fb-of-the-player");
    EXPECT_TRUE(rowsOf("the-other-account").empty()) << rowsOf("the-other-account").dump();
    profile().UniqueId = player;
}

// The same operations over the maker's table proxy: every row goes up, not only the first 25, and a result keeps its
// best.
TEST(LevelSync, TheProxyRoadSyncsTheSameRows) {
    bootOnAFreshCloud(Consent::NotAsked);
    drive("progress 40");
    cloudSync().AWSSync = true;
    const CloudRoad proxy = proxyRoad();
    profile().UniqueId.clear();
    GetUserLevelsData(proxy);
    ASSERT_TRUE(runUntil([] { return !isLevelSyncRunning() && levelRows().size() >= 39; }, 20)) << levelRows().size();
    const std::string id = profile().UniqueId;
    ASSERT_FALSE(id.empty()) << "the proxy's own id";
    EXPECT_EQ(drive("cloud rows pf_leveldata Unique_Id=" + id)["rows"].size(), 39u);

    LevelData loss;
    loss.LevelNo = 3;
    loss.LevelStar = 1;
    loss.LevelRetry = 2;
    const int best = rowScore(3);
    UpdateUserLevelData(loss, proxy);
    ASSERT_TRUE(runUntil([] { return rowOf(3).value("LevelRetry", 0) == 2; }, 10));
    EXPECT_EQ(rowScore(3), best);

    // The reinstall: the proxy's rows come back into a wiped device.
    gameData().levels.Delete_All_Level_Data();
    profile().LastUnlockedLevel = 40;
    GetUserLevelsData(proxy);
    ASSERT_TRUE(runUntil([] { return !isLevelSyncRunning(); }, 20));
    EXPECT_EQ(deviceScore(3), best);
}

}  // namespace
}  // namespace puffmere
