// The game's own roads over the signed client, against the independent table and storage servers: the cloud made
// and seeded as the documentation says, then a player's profile, their level sync and a downloaded episode.
#include "backend/content_downloads.h"
#include "backend/data_base_manager.h"
#include "backend/level_sync.h"
#include "backend/update_manager.h"
#include "core/level_track.h"
#include "core/market.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "engine/core/version.h"
#include "platform/cloud_backends.h"
#include "platform/cloud_fixture.h"
#include "platform/cloud_settings.h"
#include "platform/curl_http.h"
#include "platform/embedded_cloud.h"
#include "platform/local_http.h"
#include "platform/test_server.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "services/aws_rest.h"
#include "support/game.h"

namespace puffmere {
namespace {

const Json* rowOf(const Json& rows, std::string_view attribute, const Json& value) {
    for (const Json& row : rows)
        if (row.value(attribute, Json()) == value) return &row;
    return nullptr;
}

size_t levelRows() { return drive("cloud rows pf_leveldata")["rows"].size(); }

TEST(RemoteCloud, AProfileItsLevelsAndAnEpisodeTravelOverTheSignedClient) {
    auto servers = startCloudServers();
    if (!servers) GTEST_SKIP() << "the independent servers are not installed here";
    const RemoteCloudInUse remote(*servers);
    // The player's id still comes from this machine's identity service, in a cloud folder of the test's own.
    setCloudFolder(engine::dataFolder() / "cloud");
    const Json seeded = drive("cloud seed");
    ASSERT_TRUE(seeded.value("ok", false)) << seeded.dump();
    EXPECT_EQ(seeded["objectsPut"], 36) << "both copies of the episode, and the offer banners";

    bootGame(Consent::Given);
    drive("progress 30");
    ASSERT_TRUE(
        runUntilAnswered([] { return !profile().UniqueId.empty() && !isLevelSyncRunning() && levelRows() == 29; }, 30));
    const Json profiles = drive("cloud rows pf_userprofile")["rows"];
    const Json* row = rowOf(profiles, "Unique_Id", profile().UniqueId);
    ASSERT_TRUE(row) << profiles.dump();
    EXPECT_GE(row->value("LastUnlockedLevel", 0), 29);

    // A wiped device of the same player gets its levels back from the cloud.
    std::map<int, int> scores;
    for (int level = 1; level < 30; ++level) scores[level] = gameData().levels.GetLevelData(level)->LevelScore;
    gameData().levels.Delete_All_Level_Data();
    profile().LastUnlockedLevel = 30;
    GetUserLevelsData();
    ASSERT_TRUE(runUntilAnswered([] { return !isLevelSyncRunning(); }, 30));
    for (const auto& [level, score] : scores) {
        const LevelData* restored = gameData().levels.GetLevelData(level);
        ASSERT_TRUE(restored) << level;
        EXPECT_EQ(restored->LevelScore, score) << level;
    }

    // The seeded episode, announced, is listed page by page and downloaded from the storage server.
    drive("progress 4321");
    ASSERT_TRUE(runUntilAnswered([] { return !isLevelSyncRunning(); }, 60));
    drive(fmt::format(R"(cloud put pf_episodeupdate {{"AppVersion": "{}", "Platform": "{}", "TotalLevels": 4350}})",
                      engine::appVersion(), market().CurrentMarketPlace));
    CheckForUnlockedLevelAndEpsiodeSync();
    ASSERT_TRUE(runUntilAnswered([] { return levelWorld().TotalEpisodes == 290; }, 30));
    EXPECT_EQ(levelWorld().TOTAL_LEVELS, 4350);
    EXPECT_TRUE(episodeFileExists("Level-4350.xml"));
    // The storage requests that nothing of the game makes: a chunked test payload, and an address anyone may fetch.
    std::optional<bool> stored;
    AwsRest::PutS3ObjectChunked("pflevels", "checks/chunked.txt", "chunk", [&](bool ok) { stored = ok; });
    ASSERT_TRUE(runUntilAnswered([&] { return stored.has_value(); }));
    EXPECT_TRUE(*stored);
    std::optional<std::optional<std::vector<ObjectSummary>>> listed;
    AwsRest::ListS3Object("pflevels", "checks/", [&](auto objects) { listed = std::move(objects); });
    ASSERT_TRUE(runUntilAnswered([&] { return listed.has_value(); }));
    ASSERT_TRUE(*listed && (*listed)->size() == 1u);
    EXPECT_EQ((**listed)[0].size, static_cast<std::int64_t>(AwsRest::Make65KPayload("chunk").size()));
    std::optional<std::optional<std::string>> address;
    AwsRest::PresignedUrl("pflevels", "checks/chunked.txt", [&](auto url) { address = std::move(url); });
    ASSERT_TRUE(runUntilAnswered([&] { return address.has_value(); }));
    EXPECT_THAT(address->value_or(""), testing::HasSubstr("X-Amz-Signature="));

    // No table or bucket of the cloud on this machine was asked anything; only its identity and web services were.
    // What went to the remote services is in the driver's list beside them.
    for (const std::string& request : EmbeddedCloud::instance().takeRequests())
        EXPECT_FALSE(request.find(" pf") != std::string::npos) << request;
    const std::vector<std::string> sent = drive("cloud requests")["requests"];
    EXPECT_TRUE(std::ranges::any_of(sent, [](const std::string& request) {
        return request.starts_with("PutItem ") && request.find("pf_userprofile {") != std::string::npos;
    })) << "the profile";
    EXPECT_TRUE(std::ranges::any_of(sent, [](const std::string& request) {
        return request.starts_with("PUT pflevels checks/chunked.txt (");
    })) << "the chunked upload";
}

// The table server dies while a veteran's levels go up: the sync ends quietly, the device keeps everything, and the
// next session, with a server again, sends what the cloud lacks.
TEST(RemoteCloud, AServerThatDiesMidSyncEndsItQuietlyAndTheNextSessionRepairs) {
    auto servers = startCloudServers();
    if (!servers) GTEST_SKIP() << "the independent servers are not installed here";
    std::optional<RemoteCloudInUse> remote(std::in_place, *servers);
    setCloudFolder(engine::dataFolder() / "cloud");
    ASSERT_TRUE(drive("cloud seed").value("ok", false));
    bootGame(Consent::Given);
    ASSERT_TRUE(runUntilAnswered([] { return !profile().UniqueId.empty() && !isLevelSyncRunning(); }));
    drive("progress 1500");
    GetUserLevelsData();
    size_t sentBeforeTheEnd = 0;
    ASSERT_TRUE(runUntilAnswered([&] { return (sentBeforeTheEnd = levelRows()) > 0; }, 30)) << "the upload has begun";
    servers->tables.reset();
    EXPECT_LT(sentBeforeTheEnd, 1499u) << "the server died before the upload was through";
    ASSERT_TRUE(runUntilAnswered([] { return !isLevelSyncRunning(); }, 60)) << "the sync ends";
    EXPECT_EQ(profile().LastUnlockedLevel, 1500);
    for (const int level : {1, 700, 1499}) EXPECT_GT(gameData().levels.GetLevelData(level)->LevelScore, 0) << level;

    remote.reset();
    servers->tables = std::make_unique<TestServer>(
        std::vector<std::string>{"node", (cloudServersFolder() / "serve.js").string(), "tables", "{port}"});
    ASSERT_TRUE(servers->tables->running());
    remote.emplace(*servers);
    ASSERT_TRUE(drive("cloud seed").value("ok", false));
    GetUserLevelsData();
    EXPECT_TRUE(runUntilAnswered([] { return !isLevelSyncRunning() && levelRows() >= 1499; }, 60)) << levelRows();
}

// The player's type chooses the backend: a test player's table requests go to the test twin and take the test pool.
TEST(RemoteCloud, ATestPlayersRequestsGoToTheTestBackend) {
    const auto folder = installedCloudServers();
    if (folder.empty()) GTEST_SKIP() << "the independent servers are not installed here";
    setenv("no_proxy", "*", 1);
    const std::string script = (folder / "serve.js").string();
    const TestServer live({"node", script, "tables", "{port}"}), test({"node", script, "tables", "{port}"});
    ASSERT_TRUE(live.running() && test.running());
    HttpPort::install(makeCurlHttp());
    CloudSettings settings;
    settings.remote = true;
    settings.tables = {live.url(), "us-west-2"};
    settings.testTables = {test.url(), "ap-south-1"};
    settings.storage = {live.url(), "us-west-2"};
    settings.identityPoolId = "us-east-1:live-pool";
    settings.testIdentityPoolId = "us-east-1:test-pool";
    settings.credentials = AwsCredentials{"key", "secret"};
    installCloud(settings);
    prefs::GDPRComply.set(1);

    // Each decision of the type chooses again; `cloud rows` asks whatever the type chose.
    const auto decide = [](std::vector<std::string> testAddresses) {
        IpAddressManager& addresses = IpAddressManager::Instance();
        addresses.localIpAddress = std::move(testAddresses);
        addresses.CheckForLocalUser();
        DataBaseManager::Instance().InitAWSClient();
    };
    const TableSchema table{"pf_supportdata", {"Unique_Id"}};
    const auto make = [&] {
        std::optional<CreateTableResult> made;
        tableStore().createTable(table, [&](CreateTableResult result) { made = std::move(result); });
        EXPECT_TRUE(runUntilAnswered([&] { return made.has_value(); }));
        return made && made->ok();
    };
    engine::StringPref{"InternetIPAddress"}.set("198.51.100.7");
    decide({"198.51.100.7"});
    EXPECT_EQ(DataBaseManager::Instance().IdentityPoolId, "us-east-1:test-pool");
    ASSERT_TRUE(make()) << "made on the test twin";
    decide({});
    EXPECT_EQ(DataBaseManager::Instance().IdentityPoolId, "us-east-1:live-pool");
    EXPECT_TRUE(make()) << "the live tables did not have it yet";
    decide({"198.51.100.7"});
    EXPECT_FALSE(make()) << "the test twin has it already";

    TableStorePort::install(nullptr);
    ObjectStorePort::install(nullptr);
    HttpPort::install(nullptr);
}

}  // namespace
}  // namespace puffmere
