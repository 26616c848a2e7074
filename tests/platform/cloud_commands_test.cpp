#include <fstream>

#include "engine/core/paths.h"
#include "platform/embedded_cloud.h"
#include "support/drive.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

TEST(CloudCommands, ShowAndSteerTheEmbeddedCloud) {
    setCloudFolder(engine::dataFolder() / "cloud");
    drive(R"(cloud put pf_userprofile {"Unique_Id": "a", "Gold": 15, "FB_Id": "1111111"})");
    drive(R"(cloud put pf_userprofile {"Unique_Id": {"S": "b"}, "Gold": {"N": "900"}})");
    EXPECT_EQ(drive("cloud rows pf_userprofile Gold=900")["rows"], Json::parse(R"([{"Gold": 900, "Unique_Id": "b"}])"));
    EXPECT_EQ(drive("cloud rows pf_userprofile")["rows"].size(), 2u);

    drive("cloud requests\ncloud fail 1");
    EXPECT_FALSE(driver::run("cloud rows pf_userprofile")["ok"]);
    EXPECT_EQ(drive("cloud rows pf_userprofile Unique_Id=a")["rows"].size(), 1u);
    const Json sent = drive("cloud requests")["requests"];
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_THAT(sent[1].get<std::string>(), testing::StartsWith("Scan pf_userprofile"));

    drive("online off");
    EXPECT_FALSE(driver::run("cloud rows pf_userprofile")["ok"]);
    drive("online on");

    const auto file = engine::dataFolder() / "Episode-291.xml";
    std::ofstream(file) << "<Episode/>";
    drive("cloud upload pf-runtime-episodes pf-episode-291-xmls/Episode-291.xml " + file.string());
    EXPECT_EQ(drive("cloud objects pf-runtime-episodes pf-episode-291")["objects"],
              Json::parse(R"([{"key": "pf-episode-291-xmls/Episode-291.xml", "size": 10}])"));
    EXPECT_EQ(drive("cloud objects pf-runtime-episodes1 pf-episode-290-xmls/")["objects"].size(), 17u)
        << "the seed's episode";
    EXPECT_FALSE(driver::run("cloud put pf_userprofile {\"Gold\": 1}")["ok"]) << "a row without its key";
}

// Only the latest requests are kept for whoever asks; the answer says how many older ones made room for them.
TEST(CloudCommands, RequestsSayHowManyWereNotKept) {
    setCloudFolder(engine::dataFolder() / "cloud");
    drive("cloud requests");
    std::string asks;
    for (size_t index = 0; index < EmbeddedCloud::keptRequests + 3; ++index)
        asks += fmt::format("cloud rows pf_userprofile Unique_Id=p{}\n", index);
    drive(asks);
    const Json answer = drive("cloud requests");
    EXPECT_EQ(answer["requests"].size(), EmbeddedCloud::keptRequests);
    EXPECT_EQ(answer.value("dropped", 0), 3);
    const Json next = drive("cloud rows pf_userprofile\ncloud requests");
    EXPECT_EQ(next["requests"].size(), 1u);
    EXPECT_FALSE(next.contains("dropped")) << "only those since last asked";
}

// Two drivers on one cloud folder are two devices of one cloud.
TEST(CloudCommands, TwoDevicesShareOneCloudFolder) {
    const auto cloud = engine::dataFolder() / "shared-cloud";
    const std::string options = "--cloud-dir " + cloud.string();
    driveProgram(engine::dataFolder() / "one",
                 R"(cloud put pf_leveldata {"Unique_Id": "a", "LevelNo": 3, "LevelStar": 2})", options);
    const std::vector<Json> answers =
        driveProgram(engine::dataFolder() / "two", "cloud rows pf_leveldata Unique_Id=a", options);
    ASSERT_FALSE(answers.empty());
    EXPECT_THAT(answers.back()["rows"],
                ElementsAre(Json::parse(R"({"LevelNo": 3, "LevelStar": 2, "Unique_Id": "a"})")));
}

// A grant whose request never left is not placed, and says so; one whose answer was lost stands in the row, so the
// operator is told that its outcome is unknown rather than that it failed, which would have it placed twice.
TEST(CloudCommands, AGrantWhoseAnswerWasLostIsOfUnknownOutcomeAndOneNeverSentIsNotPlaced) {
    setCloudFolder(engine::dataFolder() / "cloud");
    drive(R"(cloud put pf_userprofile {"Unique_Id": "a", "Gold": 15, "CoinsToAdd": 0})");
    const struct {
        const char* mishap;
        const char* said;
        int standing;
    } cases[] = {
        {"cloud fail 1 UpdateItem", "the grant cannot be placed: no connection", 0},
        {"cloud lose 1 UpdateItem", "the grant's outcome is unknown: it was sent, but its answer was lost", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mishap);
        drive(R"(cloud put pf_userprofile {"Unique_Id": "a", "Gold": 15, "CoinsToAdd": 0})");
        drive(c.mishap);
        const Json answer = driver::run("cloud grant 50 a");
        EXPECT_EQ(answer["ok"], false);
        EXPECT_THAT(answer.value("error", ""), testing::HasSubstr(c.said));
        EXPECT_EQ(drive("cloud rows pf_userprofile")["rows"][0]["CoinsToAdd"], c.standing);
    }
    EXPECT_EQ(drive("cloud grant 50 a")["CoinsToAdd"], 100) << "added to the grant that stands";
}

}  // namespace
}  // namespace puffmere

namespace puffmere {
namespace {

std::vector<std::string> linesStartingWith(const Json& lines, std::string_view start) {
    std::vector<std::string> found;
    for (const Json& line : lines)
        if (line.get<std::string>().starts_with(start)) found.push_back(line.get<std::string>());
    return found;
}

// One kind of request fails, alone: the level's rows still go up, the profile's update is lost without a retry, and
// the next won level's update puts the profile right.
TEST(CloudCommands, AFailedUpdateItemAloneLeavesTheOtherRequestsGoing) {
    setCloudFolder(engine::dataFolder() / "cloud");
    drive("progress 3\ntutorials off\nwait 5\ncloud requests");
    const std::string player = drive("state")["player"];
    ASSERT_FALSE(player.empty());

    drive("cloud fail 1 UpdateItem pf_userprofile\nlevel 3\nautoplay\nwait 5");
    const Json sent = drive("cloud requests")["requests"];
    EXPECT_EQ(linesStartingWith(sent, "UpdateItem pf_userprofile").size(), 1u) << sent.dump();
    EXPECT_EQ(linesStartingWith(sent, "GetItem pf_leveldata").size(), 2u) << "the requests before it went through";
    const auto levelThree = drive("cloud rows pf_leveldata LevelNo=3")["rows"];
    ASSERT_EQ(levelThree.size(), 1u) << "and the level's row after it";
    EXPECT_GT(levelThree[0]["LevelScore"].get<int>(), 0);
    EXPECT_EQ(drive("cloud rows pf_userprofile Unique_Id=" + player)["rows"][0]["LastUnlockedLevel"], 3);
    EXPECT_EQ(drive("state")["errors"], 0);

    EXPECT_EQ(drive("level 4\nautoplay")["outcome"], "won");
    drive("wait 5");
    EXPECT_EQ(drive("cloud rows pf_userprofile Unique_Id=" + player)["rows"][0]["LastUnlockedLevel"], 5);
}

TEST(CloudCommands, FailOnlyTheRequestsOfOneOperationAndTable) {
    setCloudFolder(engine::dataFolder() / "cloud");
    drive(R"(cloud put pf_leveldata {"Unique_Id": "a", "LevelNo": 3}
cloud put pf_leveldata {"Unique_Id": "a", "LevelNo": 4}
cloud put pf_userprofile {"Unique_Id": "a", "Gold": 5}
cloud fail 2 Scan pf_leveldata)");
    EXPECT_EQ(drive("cloud rows pf_userprofile")["rows"].size(), 1u) << "another table";
    EXPECT_FALSE(driver::run("cloud rows pf_leveldata")["ok"]);
    EXPECT_FALSE(driver::run("cloud delete pf_leveldata Unique_Id=a LevelNo=3")["ok"]) << "its scan is the second";
    EXPECT_EQ(drive("cloud delete pf_leveldata Unique_Id=a LevelNo=3")["deleted"], 1);
    EXPECT_EQ(drive("cloud rows pf_leveldata")["rows"], Json::parse(R"([{"LevelNo": 4, "Unique_Id": "a"}])"));
    EXPECT_EQ(drive("cloud delete pf_leveldata Unique_Id=b LevelNo=4")["deleted"], 0);
    EXPECT_FALSE(driver::run("cloud delete pf_leveldata")["ok"]) << "a key is needed";
}

struct ProxyRoadStart {
    std::string player;
    Json answer;
};

// A new player three levels into the game on the proxy's road: their id, and what the cloud was asked and answered.
ProxyRoadStart startOnTheProxyRoad() {
    setCloudFolder(engine::dataFolder() / "cloud");
    drive("cloud road proxy\nprogress 3\ntutorials off\nwait 5");
    std::string player = drive("state")["player"];
    return {std::move(player), drive("cloud requests")};
}

// The maker's table proxy in place of the table service: the token it issues, its refusal of a request without one,
// and its query names.
TEST(CloudCommands, TheProxyRoadShowsItsRequestsTokensAndReplies) {
    const auto [player, answer] = startOnTheProxyRoad();
    ASSERT_FALSE(player.empty());
    const Json& sent = answer["requests"];
    EXPECT_TRUE(linesStartingWith(sent, "GetItem pf_userprofile").empty()) << "nothing goes by the table service";
    EXPECT_TRUE(linesStartingWith(sent, "PutItem pf_userprofile").empty());
    EXPECT_EQ(linesStartingWith(sent, "POST api3.php?game=PF PutItem pf_userprofile").size(), 1u) << sent.dump();
    const auto levels = linesStartingWith(sent, "POST api2.php?game=PF Query pf_leveldata");
    ASSERT_EQ(levels.size(), 2u) << "the sync's read, and its upload's of the rows that stand: " << sent.dump();
    EXPECT_THAT(levels[0], testing::HasSubstr(R"("KeyConditionExpression":"Unique_Id = :v_id0")"));
    EXPECT_THAT(levels[0], testing::HasSubstr(R"("ExpressionAttributeValues":{":v_id0":{"S":")" + player));

    bool refused = false, issued = false;
    for (const Json& exchange : answer["replies"]) {
        const std::string request = exchange["request"], reply = exchange["reply"];
        refused |= request.starts_with("POST api1.php") && reply == R"({"error":{"status":"302"}})";
        issued |= (request == "POST api_g.php " + player || request.starts_with("POST api_c.php")) &&
                  reply.find("token") != std::string::npos;
    }
    EXPECT_TRUE(refused) << "a request before the token is refused";
    EXPECT_TRUE(issued) << answer["replies"].dump();
    EXPECT_EQ(drive("cloud rows pf_leveldata Unique_Id=" + player)["rows"].size(), 2u);
}

// A new player on the proxy's road is given the id by the proxy's own new-player call, which brings the token too: no
// identity is fetched from the identity service, no token is asked for an empty id, and the request that went out
// before there was a token is sent again with the new one and answered.
TEST(CloudCommands, ANewPlayerOnTheProxyRoadTakesTheIdThatTheProxyIssues) {
    const auto [player, answer] = startOnTheProxyRoad();
    ASSERT_FALSE(player.empty());
    const Json& sent = answer["requests"];
    EXPECT_TRUE(linesStartingWith(sent, "GetId").empty()) << sent.dump();
    EXPECT_EQ(linesStartingWith(sent, "POST api_c.php").size(), 1u) << "one new player";
    for (const Json& line : sent) EXPECT_NE(line, "POST api_g.php ") << "a token for no id";

    bool issued = false, constants = false;
    for (const Json& exchange : answer["replies"]) {
        const std::string request = exchange["request"], reply = exchange["reply"];
        issued |= request.starts_with("POST api_c.php") && reply.find(player) != std::string::npos;
        constants |= request.starts_with("POST api1.php?game=PF Scan pf_constants_data") &&
                     reply.find("ConstantName") != std::string::npos;
    }
    EXPECT_TRUE(issued) << answer["replies"].dump();
    EXPECT_TRUE(constants) << "the constants come";
    EXPECT_EQ(drive("cloud rows pf_userprofile Unique_Id=" + player)["rows"].size(), 1u);
}

// The address that the lookup answers makes the player a studio's test player, or not; the identity is the one told.
TEST(CloudCommands, TheAddressLookupAndTheIdentityAreTheDriversToSay) {
    const std::string id = "local:11111111-2222-4333-8444-555555555555";
    setenv("PUFFMERE_TEST_ADDRESSES", "203.0.113.10, 203.0.113.11", 1);
    for (const auto& [address, test] : {std::pair{"203.0.113.11", true}, std::pair{"198.51.100.7", false}}) {
        SCOPED_TRACE(address);
        const std::vector<Json> answers =
            driveProgram(engine::dataFolder() / address,
                         fmt::format("cloud address {}\ncloud identity {}\nprogress 3\nwait 8\ncloud requests\nstate\n"
                                     "pref InternetIPAddress",
                                     address, id));
        ASSERT_EQ(answers.size(), 7u);
        const Json& sent = answers[4]["requests"];
        EXPECT_EQ(linesStartingWith(sent, "ListObjectsV2 pf-levels-test").size(), test ? 1u : 0u) << sent.dump();
        EXPECT_EQ(linesStartingWith(sent, "ListObjectsV2 pflevels").size(), test ? 0u : 1u);
        EXPECT_EQ(answers[5]["player"], id);
        EXPECT_EQ(answers[6]["value"], address);
    }
    unsetenv("PUFFMERE_TEST_ADDRESSES");
}

// A lookup that fails stores nothing, so the next check asks again; once stored, the address decides for good.
TEST(CloudCommands, AFailedAddressLookupIsAskedAgainAndAStoredAddressIsNot) {
    setCloudFolder(engine::dataFolder() / "cloud");
    drive("cloud fail 1 GET myip\ncloud address 198.51.100.7\nprogress 3\nwait 5");
    EXPECT_EQ(linesStartingWith(drive("cloud requests")["requests"], "GET myip").size(), 2u);
    EXPECT_EQ(drive("pref InternetIPAddress")["value"], "198.51.100.7");
    drive("cloud address 203.0.113.10\npause\nclock 130\nresume\nwait 5");
    const Json sent = drive("cloud requests")["requests"];
    EXPECT_FALSE(sent.empty()) << "the new session's sync";
    EXPECT_TRUE(linesStartingWith(sent, "GET myip").empty()) << sent.dump();
    EXPECT_EQ(drive("pref InternetIPAddress")["value"], "198.51.100.7");
}

}  // namespace
}  // namespace puffmere
