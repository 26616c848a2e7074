#include "platform/local_social_service.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "platform/cloud_fixture.h"
#include "platform/embedded_cloud.h"
#include "platform/local_device.h"
#include "support/folders.h"

namespace puffmere {
namespace {

using Json = nlohmann::json;
using testing::ElementsAre;

class LocalSocialServiceTest : public testing::Test {
protected:
    void SetUp() override {
        setCloudFolder(root_.path() / "cloud");
        engine::setDataFolder(root_.path() / "ann");
    }

    template <class Result, class Send>
    Result wait(Send send) {
        std::optional<Result> result;
        send([&](Result answer) { result = std::move(answer); });
        EXPECT_FALSE(result) << "answered inside the call";
        for (int frame = 0; frame < 10 && !result; ++frame) runFrames(1);
        if (!result) ADD_FAILURE() << "no answer";
        return result.value_or(Result{{SocialFault::Network, "none"}});
    }

    SocialLoginResult logIn(std::optional<SocialAccount> as) {
        if (as) social_.answerNextSignIn(as);
        return wait<SocialLoginResult>(
            [&](auto done) { social_.logIn({"public_profile", "user_friends"}, std::move(done)); });
    }

    Json graph(std::string path, GraphMethod method = GraphMethod::Get,
               std::map<std::string, std::string, std::less<>> fields = {}) {
        const GraphResult reply = wait<GraphResult>(
            [&](auto done) { social_.graph({method, std::move(path), std::move(fields)}, std::move(done)); });
        EXPECT_TRUE(reply.ok()) << reply.error.message;
        return Json::parse(reply.body, nullptr, false);
    }

    void as(std::string_view player) { engine::setDataFolder(root_.path() / player); }

    engine::TemporaryFolder root_;
    RestoredFolders restored_;
    LocalSocialService social_;
};

TEST_F(LocalSocialServiceTest, TwoPlayersOnOneCloudFolderBecomeFriendsAndReachEachOthersInbox) {
    ASSERT_TRUE(logIn(SocialAccount{"1001", "Ann"}).ok());
    as("bob");
    ASSERT_TRUE(logIn(SocialAccount{"1002", "Bob"}).ok());
    social_.befriend({"1001", "Ann"});
    EXPECT_EQ(graph("me"), Json::parse(R"({"id": "1002", "name": "Bob"})"));

    // Bob asks Ann for a life; only a friend can be asked, and each once.
    const GameRequestResult sent = wait<GameRequestResult>([&](auto done) {
        social_.gameRequest({"Lives", "Send me a life!", "ask_life|", {"1001", "1001", "4040", "1002"}},
                            std::move(done));
    });
    ASSERT_TRUE(sent.ok()) << sent.error.message;
    EXPECT_THAT(sent.to, ElementsAre("1001"));
    EXPECT_EQ(Json::parse(sent.raw)["to"], Json::parse(R"(["1001"])"));
    ASSERT_EQ(social_.sentRequests().size(), 1u);

    as("ann");
    ASSERT_TRUE(social_.isLoggedIn()) << "a login survives in its own data folder";
    EXPECT_EQ(graph("/me/friends?limit=1000")["data"], Json::parse(R"([{"id": "1002", "name": "Bob"}])"));
    const Json inbox = graph("me/apprequests?limit=100")["data"];
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox[0]["from"], Json::parse(R"({"id": "1002", "name": "Bob"})"));
    EXPECT_EQ(inbox[0]["data"], "ask_life|");
    EXPECT_EQ(inbox[0]["message"], "Send me a life!");
    EXPECT_EQ(inbox[0]["created_time"].get<std::string>().size(), 24u);

    // Handled once, it is gone on both sides; a second delete fails.
    const std::string id = inbox[0]["id"];
    EXPECT_EQ(graph(id, GraphMethod::Delete)["success"], true);
    EXPECT_TRUE(graph("me/apprequests")["data"].empty());
    const GraphResult again =
        wait<GraphResult>([&](auto done) { social_.graph({GraphMethod::Delete, id}, std::move(done)); });
    EXPECT_FALSE(again.ok());
    EXPECT_TRUE(Json::parse(again.body).contains("error"));
    as("bob");
    EXPECT_TRUE(social_.sentRequests().empty());
}

// The players of one machine are friends from the moment each signs in, both ways, with nobody's help; one who was
// only named as a friend and never signed in is nobody else's friend and is not offered as a player.
TEST_F(LocalSocialServiceTest, EveryoneWhoSignsInOnThisMachineIsAFriendOfEveryOther) {
    ASSERT_TRUE(logIn(SocialAccount{"1001", "Ann"}).ok());
    social_.befriend({"3003", "Cid"});
    EXPECT_TRUE(graph("/me/friends?limit=1000")["data"].empty()) << "alone on the machine";
    as("bob");
    ASSERT_TRUE(logIn(SocialAccount{"1002", "Bob"}).ok());
    as("amy");
    ASSERT_TRUE(logIn(SocialAccount{"1000", "Amy"}).ok());
    const auto friendIds = [&] {
        std::vector<std::string> ids;
        const Json reply = graph("/me/friends?limit=1000");
        for (const Json& row : reply["data"]) ids.push_back(row["id"]);
        return ids;
    };
    EXPECT_THAT(friendIds(), ElementsAre("1001", "1002"));
    EXPECT_TRUE(graph("me/invitable_friends")["data"].empty()) << "Cid is Ann's alone";
    as("bob");
    EXPECT_THAT(friendIds(), ElementsAre("1000", "1001")) << "Bob heard of Amy without signing in again";
    as("ann");
    EXPECT_THAT(friendIds(), ElementsAre("1000", "1002"));
    EXPECT_EQ(graph("me/invitable_friends")["data"].size(), 1u);

    std::vector<std::string> offered;
    for (const SocialAccount& player : LocalSocialService::players()) offered.push_back(player.name);
    EXPECT_THAT(offered, ElementsAre("Amy", "Ann", "Bob"));
    // Cid signs in at last, and meets everyone.
    as("cid");
    ASSERT_TRUE(logIn(SocialAccount{"3003", "Cid"}).ok());
    EXPECT_THAT(friendIds(), ElementsAre("1000", "1001", "1002"));
}

// An account chosen without a name is the player known by that id, with the name they signed in with, on every
// device of the machine; one never seen before is "Player".
TEST_F(LocalSocialServiceTest, AnAccountChosenWithoutANameKeepsTheNameItIsKnownBy) {
    ASSERT_TRUE(logIn(SocialAccount{"1001", "Ann"}).ok());
    as("second device");
    const SocialLoginResult again = logIn(SocialAccount{"1001", ""});
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.account.name, "Ann");
    EXPECT_EQ(graph("me")["name"], "Ann");
    as("third device");
    EXPECT_EQ(logIn(SocialAccount{"1003", ""}).account.name, "Player");
    std::vector<std::string> offered;
    for (const SocialAccount& player : LocalSocialService::players()) offered.push_back(player.name);
    EXPECT_THAT(offered, ElementsAre("Ann", "Player"));
}

// A player who gave no picture has one of their own, their initial on a colour of their own: made once in the cloud
// folder, where every player on it finds the same.
TEST_F(LocalSocialServiceTest, EachPlayerWithoutAPictureHasOneOfTheirOwnMadeOnce) {
    ASSERT_TRUE(logIn(SocialAccount{"1001", "ann"}).ok());
    social_.befriend({"1002", "Bob"}, {}, true);
    social_.befriend({"1003", "Bea"}, {}, true);
    const auto pictureOf = [&](std::string_view id) {
        const Json data = graph(fmt::format("{}/picture?type=large&redirect=false", id))["data"];
        EXPECT_EQ(data["is_silhouette"], false) << id;
        const std::string url = data.value("url", "");
        EXPECT_TRUE(url.starts_with("file://" + (root_.path() / "cloud" / "social").string())) << url;
        return url.substr(std::min<size_t>(7, url.size()));
    };
    const std::string bob = pictureOf("1002");
    const std::optional<std::string> png = engine::readFile(bob);
    ASSERT_TRUE(png && png->starts_with("\x89PNG")) << bob;
    EXPECT_NE(engine::readFile(pictureOf("1003")), png) << "one initial, two colours";
    EXPECT_NE(engine::readFile(pictureOf("me")), png);

    const auto made = std::filesystem::last_write_time(bob);
    as("bob");
    ASSERT_TRUE(logIn(SocialAccount{"1002", "Bob"}).ok());
    EXPECT_EQ(pictureOf("me"), bob);
    EXPECT_EQ(std::filesystem::last_write_time(bob), made) << "made once";
}

TEST_F(LocalSocialServiceTest, AnswersTheGraphAsTheReplyParsersExpect) {
    ASSERT_TRUE(logIn(SocialAccount{"1001", "Ann"}).ok());
    for (int n = 0; n < 5; ++n) {
        as(fmt::format("friend{}", n));
        ASSERT_TRUE(logIn(SocialAccount{fmt::format("200{}", n), fmt::format("Friend {}", n)}).ok());
        social_.befriend({"1001", "Ann"});
        graph("me/scores", GraphMethod::Post, {{"score", std::to_string(10 * n)}});
    }
    as("ann");
    social_.befriend({"3001", "Cleo"}, "file:///pictures/cleo.png");
    graph("me/scores", GraphMethod::Post, {{"score", "25"}});

    // Friends who play, page by page; a cursor that is not ours starts at the top.
    Json first = graph("me/friends?limit=2");
    EXPECT_EQ(first["data"].size(), 2u);
    EXPECT_EQ(first["paging"]["next"], "me/friends?limit=2&after=2");
    std::vector<std::string> seen;
    for (Json page = first;; page = graph(page["paging"]["next"])) {
        for (const Json& row : page["data"]) seen.push_back(row["id"]);
        if (!page["paging"].contains("next")) break;
    }
    EXPECT_THAT(seen, ElementsAre("2000", "2001", "2002", "2003", "2004"));
    EXPECT_EQ(graph("me/friends?limit=2&after=99")["data"][0]["id"], "2000");

    // Friends who do not play yet can be invited, with their pictures.
    EXPECT_EQ(graph("me/invitable_friends?limit=500")["data"], Json::parse(R"([{"id": "3001", "name": "Cleo",
        "picture": {"data": {"url": "file:///pictures/cleo.png", "is_silhouette": false}}}])"));
    EXPECT_EQ(graph("2001/picture?redirect=false")["data"]["is_silhouette"], false) << "a picture of their own";

    // A picture on this machine moves into the cloud folder, for every player on it.
    std::ofstream(root_.path() / "dora.png") << "picture";
    social_.befriend({"3002", "Dora"}, (root_.path() / "dora.png").string());
    const std::string url = graph("3002/picture")["data"]["url"];
    ASSERT_TRUE(url.starts_with("file://")) << url;
    EXPECT_EQ(engine::readFile(url.substr(7)), "picture");
    EXPECT_TRUE(url.find((root_.path() / "cloud" / "social").string()) != std::string::npos) << url;

    const Json scores = graph("app/scores")["data"];
    ASSERT_EQ(scores.size(), 6u);
    EXPECT_EQ(scores[0], Json::parse(R"({"user": {"id": "2004", "name": "Friend 4"}, "score": 40})"));
    EXPECT_EQ(scores[2]["user"]["id"], "1001");

    // What the player may not see, and what the network does not know, are error replies.
    for (const std::string path : {"2001/friends", "9999", "me/feed", "../../x/picture", "me/a/b"}) {
        const GraphResult reply =
            wait<GraphResult>([&](auto done) { social_.graph({GraphMethod::Get, path}, std::move(done)); });
        EXPECT_FALSE(reply.ok()) << path;
        EXPECT_TRUE(Json::parse(reply.body)["error"].contains("message")) << path;
    }
    const GraphResult badScore = wait<GraphResult>(
        [&](auto done) { social_.graph({GraphMethod::Post, "me/scores", {{"score", "ten"}}}, std::move(done)); });
    EXPECT_FALSE(badScore.ok());
}

TEST_F(LocalSocialServiceTest, GarbledFilesInTheCloudFolderAreSkipped) {
    ASSERT_TRUE(logIn(SocialAccount{"1001", "Ann"}).ok());
    social_.befriend({"1002", "Bob"});
    social_.befriend({"1003", "Cleo"});
    social_.receive("1002", "send_life|");
    // Damaged behind the service's back, once it has written them.
    ASSERT_TRUE(LocalSocialService::finishWrites());
    const auto social = root_.path() / "cloud" / "social";
    ASSERT_TRUE(engine::replaceFile(social / "players" / "1003.json", "{\"name\": \"Cl"));
    ASSERT_TRUE(engine::replaceFile(social / "requests" / "1_1001.json", R"({"from": "1002", "to": "1001"})"));
    ASSERT_TRUE(engine::replaceFile(social / "requests" / "2_1001.json", "[]"));
    ASSERT_TRUE(engine::replaceFile(social / "requests" / "3_1001.json",
                                    R"({"id": "3_1001", "from": {"id": "1002"}, "to": 1001, "created_time": ""})"));
    ASSERT_TRUE(engine::replaceFile(social / "requests" / "..json", "{}"));

    const Json invitable = graph("me/invitable_friends")["data"];
    ASSERT_EQ(invitable.size(), 1u);
    EXPECT_EQ(invitable[0]["id"], "1002");
    const Json inbox = graph("me/apprequests")["data"];
    ASSERT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox[0]["data"], "send_life|");
}

TEST_F(LocalSocialServiceTest, KeepsTheLocalIdAndLogsOutOnTheDeviceEvenOffline) {
    const SocialLoginResult first = logIn(std::nullopt);
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(LocalSocialService::isAccountId(first.account.id));
    EXPECT_THAT(first.permissions, ElementsAre("public_profile", "user_friends"));

    DevicePort::local().reachable = false;
    social_.logOut();
    EXPECT_FALSE(social_.isLoggedIn());
    EXPECT_TRUE(social_.permissions().empty());
    EXPECT_EQ(logIn(std::nullopt).error.fault, SocialFault::Network);
    DevicePort::local().reachable = true;

    EXPECT_EQ(logIn(std::nullopt).account.id, first.account.id) << "the same player signs in again";
    const SocialInitResult start = wait<SocialInitResult>([&](auto done) { social_.initialise(std::move(done)); });
    EXPECT_TRUE(start.loggedIn);

    social_.logOut();
    social_.answerNextSignIn(std::nullopt);
    EXPECT_EQ(logIn(std::nullopt).error.fault, SocialFault::Cancelled);
    EXPECT_FALSE(social_.isLoggedIn());
    EXPECT_EQ(logIn(SocialAccount{"../x", "Eve"}).error.fault, SocialFault::Refused);

    // A sheet asks the player, who may take the kept account.
    social_.sheet = [](std::optional<SocialAccount> kept, auto answer) { answer(kept); };
    EXPECT_EQ(logIn(std::nullopt).account.id, first.account.id);
}

// A request whose files cannot be written answers that failure: a sign-in that could not be kept leaves the device
// signed out, and a request that could not be kept has not been sent.
TEST_F(LocalSocialServiceTest, ARequestWhoseFilesCannotBeWrittenFails) {
    const auto social = root_.path() / "cloud" / "social";
    std::error_code error;
    ASSERT_TRUE(engine::makeFolders(social, error));
    ASSERT_TRUE(engine::replaceFile(social / "players", "not a folder"));
    const SocialLoginResult refused = logIn(SocialAccount{"1001", "Ann"});
    EXPECT_EQ(refused.error.fault, SocialFault::Service);
    EXPECT_FALSE(social_.isLoggedIn());

    std::filesystem::remove(social / "players");
    ASSERT_TRUE(logIn(SocialAccount{"1001", "Ann"}).ok());
    social_.befriend({"1002", "Bob"});
    ASSERT_TRUE(engine::replaceFile(social / "requests", "not a folder"));
    const GameRequestResult unsent = wait<GameRequestResult>(
        [&](auto done) { social_.gameRequest({"Lives", "Send me a life!", "ask_life|", {"1002"}}, std::move(done)); });
    EXPECT_EQ(unsent.error.fault, SocialFault::Service);
    const GraphResult unscored = wait<GraphResult>(
        [&](auto done) { social_.graph({GraphMethod::Post, "me/scores", {{"score", "50"}}}, std::move(done)); });
    EXPECT_TRUE(unscored.ok()) << "the players' files are whole";
}

// In the window no frame waits for the service's files: frames go on while another game on the cloud folder keeps
// the writer waiting, and a request is answered in a frame after what it wrote is on the disk.
TEST_F(LocalSocialServiceTest, AtADisplaysPaceFramesGoOnWhileARequestWaitsForItsFiles) {
    ASSERT_TRUE(logIn(SocialAccount{"1001", "Ann"}).ok());
    social_.befriend({"1002", "Bob"});
    ASSERT_TRUE(LocalSocialService::finishWrites());
    const auto requests = root_.path() / "cloud" / "social" / "requests";
    engine::Application::paced = true;
    std::optional<GameRequestResult> sent;
    const int otherGame = ::open((root_.path() / "cloud" / "social").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(otherGame, LOCK_EX), 0);
    social_.gameRequest({"Lives", "Send me a life!", "ask_life|", {"1002"}},
                        [&](GameRequestResult result) { sent = std::move(result); });
    runFrames(5);
    EXPECT_FALSE(sent) << "answered before its request was on the disk";
    EXPECT_FALSE(std::filesystem::exists(requests));
    ::close(otherGame);
    const bool answered = runUntilAnswered([&] { return sent.has_value(); });
    engine::Application::paced = false;
    ASSERT_TRUE(answered);
    EXPECT_TRUE(sent->ok()) << sent->error.message;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(requests), {}), 1);
}

TEST_F(LocalSocialServiceTest, FailuresComeInALaterFrameAndGoneCallersHearNothing) {
    ASSERT_TRUE(logIn(SocialAccount{"1001", "Ann"}).ok());
    social_.failNext = 1;
    const GraphResult dropped =
        wait<GraphResult>([&](auto done) { social_.graph({GraphMethod::Get, "me"}, std::move(done)); });
    EXPECT_EQ(dropped.error.fault, SocialFault::Network);
    EXPECT_TRUE(graph("me").contains("id")) << "only the next one fails";

    social_.logOut();
    const GraphResult refused =
        wait<GraphResult>([&](auto done) { social_.graph({GraphMethod::Get, "me"}, std::move(done)); });
    EXPECT_EQ(refused.error.fault, SocialFault::Refused);

    int answers = 0;
    {
        engine::Tracked caller;
        social_.initialise(guarded<SocialInitResult>(caller.life(), [&](SocialInitResult) { ++answers; }));
        social_.shareLink({"link", "title", "text", "picture"},
                          guarded<DialogResult>(caller.life(), [&](DialogResult) { ++answers; }));
    }
    engine::Tracked stays;
    social_.feed({"text"}, guarded<DialogResult>(stays.life(), [&](DialogResult result) {
                     answers += 10;
                     EXPECT_TRUE(result.ok());
                 }));
    runFrames(3);
    EXPECT_EQ(answers, 10);
}

}  // namespace
}  // namespace puffmere
