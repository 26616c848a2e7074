/*
 * Runs GraphSocialClient over real HTTP against a loopback server that plays the Graph API, from
 * device login through reads, posts and dialogs to logout. The server's handler records what it
 * was asked under a mutex, since the test reads those records from its own thread. Clients made by
 * the fixture share one Http and one token file, so a second client finds what the first one
 * saved. Token saves go through the engine's writer, so a test calls finishWrites before it looks
 * at the disk itself.
 */
#include "platform/graph_social_client.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

#include "cloud_fixture.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "platform/curl_http.h"
#include "social/graph_replies.h"
#include "support/loopback_server.h"

namespace puffmere {
namespace {

// A stand-in for the social network's Graph API on a free loopback port, in a thread of its own: a device login that
// needs one more ask, a player with friends, requests, pictures and scores, and paths that fail or never answer.
class GraphStandIn {
public:
    GraphStandIn() = default;
    GraphStandIn(const GraphStandIn&) = delete;
    GraphStandIn& operator=(const GraphStandIn&) = delete;
    // What never answers ends first, and the server after it.
    ~GraphStandIn() {
        {
            // Set under the mutex, so that a handler between testing the flag and going to sleep
            // cannot miss the notification below.
            const std::scoped_lock lock(mutex_);
            ending_ = true;
        }
        ended_.notify_all();
    }

    std::string url() const { return server_.url(); }
    std::vector<std::string> seen() {
        const std::scoped_lock lock(mutex_);
        return seen_;
    }
    std::vector<std::string> deleted() {
        const std::scoped_lock lock(mutex_);
        return deleted_;
    }

private:
    void answer(const httplib::Request& request, httplib::Response& response) {
        {
            const std::scoped_lock lock(mutex_);
            // The path comes without its query, so "/me/friends?limit=1000" is noted, and matched
            // below, as "/me/friends".
            seen_.push_back(request.method + " " + request.path);
        }
        const auto json = [&](std::string body, int status = 200) {
            response.status = status;
            response.set_content(std::move(body), "application/json");
        };
        const std::string token = request.has_param("access_token") ? request.get_param_value("access_token") : "";
        const std::string& path = request.path;
        if (path == "/device/login") {
            // Before a login the token is the app id and the client token joined by a bar. A
            // client set up with "wrong" sends "app-1|wrong" and gets the 400.
            if (token != "app-1|client-1") return json(R"({"error":{"message":"bad client","code":190}})", 400);
            return json(R"({"code":"c-1","user_code":"WXYZ-1234","verification_uri":"https://example.invalid/device",)"
                        R"("expires_in":420,"interval":1})");
        }
        if (path == "/device/login_status") {
            if (polls_++ == 0) return json(R"({"error":{"message":"pending","code":31}})", 400);
            return json(R"({"access_token":"user-token-1","expires_in":5184000})");
        }
        if (path == "/slow") {
            // Answered only as the stand-in ends, long after any client gave up on it.
            std::unique_lock lock(mutex_);
            // Waiting releases the mutex, so other requests can still be recorded while this one
            // hangs.
            ended_.wait(lock, [this] { return ending_; });
            return json("{}");
        }
        // Has to come after the login paths, which are asked with the app's token and would be
        // refused here.
        if (token != "user-token-1")
            return json(R"({"error":{"message":"Invalid OAuth access token","code":190}})", 401);
        if (path == "/me") return json(R"({"id":"42","name":"Ann Lee"})");
        // One permission is declined, so a client that listed every entry, whatever its status,
        // would report "email" too.
        if (path == "/me/permissions")
            return json(
                R"({"data":[{"permission":"public_profile","status":"granted"},)"
                R"({"permission":"user_friends","status":"granted"},{"permission":"email","status":"declined"}]})");
        // The second name carries a JSON escape, which must be decoded, and the third element
        // lacks the id that a friend needs.
        if (path == "/me/friends")
            return json(R"({"data":[{"id":"7","name":"Bo"},{"id":"8","name":"Ren\u00e9e Roe"},{"name":"no id"}],)"
                        R"("paging":{"cursors":{"after":"QVFI"},"next":"https://example.invalid/next"}})");
        if (path == "/me/invitable_friends")
            return json(
                R"({"data":[{"id":"AVk","name":"Cy","picture":{"data":{"url":"https://example.invalid/c.jpg"}}}]})");
        if (path == "/me/apprequests")
            return json(R"({"data":[{"id":"r1_42","from":{"id":"7","name":"Bo"},"data":"send_life|",)"
                        R"("created_time":"2026-12-29T10:00:00+0000","message":"Bo sent you a life"}]})");
        if (path == "/r1_42" && request.method == "DELETE") {
            const std::scoped_lock lock(mutex_);
            deleted_.push_back("r1_42");
            return json(R"({"success":true})");
        }
        if (path == "/7/picture")
            return json(R"({"data":{"url":"https://example.invalid/7.jpg","is_silhouette":false}})");
        // A score other than 12 gets an error body under status 200, so the failure shows only in
        // the body.
        if (path == "/me/scores" && request.method == "POST")
            return json(request.get_param_value("score") == "12" ? "true" : R"({"error":{"message":"bad score"}})");
        json(R"({"error":{"message":"Unknown path components","code":2500}})", 400);
    }

    int polls_ = 0;
    // Guards ending_, seen_ and deleted_.
    std::mutex mutex_;
    std::condition_variable ended_;
    bool ending_ = false;
    std::vector<std::string> seen_;
    std::vector<std::string> deleted_;
    // Made last, so that it goes first, while what it answers with is still there.
    LoopbackServer server_{
        [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); }};
};

// A social port's answer, which comes in a later frame.
template <class Result, class Call>
Result socialAnswerOf(Call call) {
    // The second argument is what the caller gets if no answer arrives: a failed result, built by
    // filling its first member, the error.
    return answerOf<Result>(std::move(call), Result{{SocialFault::Network, "no answer came"}}, true);
}

class GraphSocialClientTest : public testing::Test {
protected:
    // Declared before http, so it is destroyed after it and still stands while the transfers are
    // torn down.
    GraphStandIn server;
    std::unique_ptr<Http> http = makeCurlHttp();
    std::filesystem::path tokenFile = engine::dataFolder() / "secrets" / "social-login.json";
    std::vector<std::string> opened;
    // Each code shown, in order, with "-" for a call that carries none and so takes the code off
    // the screen.
    std::vector<std::string> codes;

    std::unique_ptr<GraphSocialClient> client() {
        // The dialogs' host is never contacted, because the opener below only notes the address
        // and reports success.
        GraphSettings settings{server.url(), "https://dialogs.example.invalid", "app-1", "client-1"};
        auto made = std::make_unique<GraphSocialClient>(*http, settings, tokenFile, [this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        made->showCode = [this](auto code) { codes.push_back(code ? code->first : "-"); };
        return made;
    }

    GraphResult get(GraphSocialClient& graph, std::string path, GraphMethod method = GraphMethod::Get,
                    std::map<std::string, std::string, std::less<>> fields = {}) {
        // The path and fields are moved out of this function's parameters, so the call may run
        // only once.
        return socialAnswerOf<GraphResult>(
            [&](auto done) { graph.graph({method, std::move(path), std::move(fields)}, done); });
    }
};

TEST_F(GraphSocialClientTest, ADeviceLoginShowsItsCodeOpensThePageAndKeepsTheTokenForTheUserAlone) {
    auto graph = client();
    EXPECT_FALSE(socialAnswerOf<SocialInitResult>([&](auto done) { graph->initialise(done); }).loggedIn);
    const auto login =
        socialAnswerOf<SocialLoginResult>([&](auto done) { graph->logIn({"public_profile", "user_friends"}, done); });
    ASSERT_TRUE(login.ok()) << login.error.message;
    EXPECT_EQ(login.account.id, "42");
    EXPECT_EQ(login.account.name, "Ann Lee");
    // Shown once and then taken down, although the login status was asked for twice.
    EXPECT_EQ(codes, (std::vector<std::string>{"WXYZ-1234", "-"}));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.invalid/device");
    EXPECT_EQ(graph->permissions(), (std::vector<std::string>{"public_profile", "user_friends"}));

    // Without this the save could still be waiting at the writer, and stat would find no file.
    engine::finishWrites();
    struct stat kept{};
    ASSERT_EQ(stat(tokenFile.c_str(), &kept), 0);
    EXPECT_EQ(kept.st_mode & 0777, 0600u);
    EXPECT_EQ(stat(tokenFile.parent_path().c_str(), &kept), 0);
    // No bit for the group or for others on the folder either.
    EXPECT_EQ(kept.st_mode & 0077, 0u);

    // A new start finds the login, and a logout forgets it on this device.
    auto again = client();
    EXPECT_TRUE(socialAnswerOf<SocialInitResult>([&](auto done) { again->initialise(done); }).loggedIn);
    again->logOut();
    engine::finishWrites();
    EXPECT_FALSE(std::filesystem::exists(tokenFile));
    EXPECT_FALSE(again->isLoggedIn());
}

// The token is saved as the data folder's other files are, by the writer: a logout while its save still waits there
// forgets it all the same, on the disk and for a client made meanwhile.
TEST_F(GraphSocialClientTest, ALogoutForgetsATokenThatTheDiskHasNotTakenYet) {
    // The writer waits at the first file until its pipe is opened, and what is handed over after it waits behind it.
    struct Gate {
        // The name that replaceFile writes to on its way to "gate", so the writer meets a pipe
        // there instead of a plain file.
        std::string pipe = (engine::dataFolder() / "gate.new").string();
        void open() const {
            // Opening the read end without blocking returns at once and releases a writer that is
            // blocked opening the other end.
            const int end = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            // The read end stays open until the writer is done; closed sooner, the writer would
            // have no reader for its bytes.
            engine::finishWrites();
            if (end >= 0) ::close(end);
        }
        // Runs also when an assertion leaves the test early, so the writer is not left blocked for
        // the tests that follow.
        ~Gate() { open(); }
    } gate;
    // The pipe must exist before replaceFile is called, or the writer would create a plain file
    // and not wait.
    ASSERT_EQ(mkfifo(gate.pipe.c_str(), 0600), 0);
    ASSERT_TRUE(engine::replaceFile(engine::dataFolder() / "gate", "x"));

    auto graph = client();
    const auto login = socialAnswerOf<SocialLoginResult>([&](auto done) { graph->logIn({"user_friends"}, done); });
    ASSERT_TRUE(login.ok()) << login.error.message;
    // engine::fileExists counts a save that is still waiting, while std::filesystem::exists, used
    // at the end, sees only the disk.
    EXPECT_TRUE(engine::fileExists(tokenFile)) << "the token waits for the disk";
    graph->logOut();
    EXPECT_FALSE(engine::fileExists(tokenFile));
    EXPECT_FALSE(client()->isLoggedIn()) << "a new client found the token";

    // Lets everything queued reach the disk, so that a token saved late would show up in the check
    // below.
    gate.open();
    EXPECT_FALSE(std::filesystem::exists(tokenFile)) << "the token landed after the logout";
}

TEST_F(GraphSocialClientTest, TheGamesReadsRequestsPicturesAndScoresGoThroughTheGraph) {
    auto graph = client();
    ASSERT_TRUE(socialAnswerOf<SocialLoginResult>([&](auto done) { graph->logIn({"user_friends"}, done); }).ok());

    const auto me = readMe(get(*graph, "me").body);
    ASSERT_TRUE(me);
    EXPECT_EQ(me->me, "42");
    const auto friends = readFriends(get(*graph, "/me/friends?limit=1000").body);
    ASSERT_EQ(friends.size(), 2u) << "the element without an id is passed over";
    EXPECT_EQ(friends[1].name, "Renée Roe");
    EXPECT_EQ(readInvitableFriends(get(*graph, "me/invitable_friends?limit=500").body)[0].url,
              "https://example.invalid/c.jpg");
    const auto requests = readAppRequests(get(*graph, "me/apprequests?limit=100").body);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].data, "send_life|");
    EXPECT_TRUE(get(*graph, "r1_42", GraphMethod::Delete).ok());
    EXPECT_EQ(server.deleted(), std::vector<std::string>{"r1_42"});
    EXPECT_EQ(readPictureUrl(get(*graph, "7/picture?type=large&redirect=false").body), "https://example.invalid/7.jpg");
    EXPECT_TRUE(readSuccess(get(*graph, "/me/scores", GraphMethod::Post, {{"score", "12"}}).body));

    const GraphResult wrong = get(*graph, "me/nothing");
    // The 400 reply becomes a Service fault whose message is taken from the error body.
    EXPECT_EQ(wrong.error.fault, SocialFault::Service);
    EXPECT_EQ(wrong.error.message, "Unknown path components");
    EXPECT_FALSE(readMe(wrong.body)) << "an error reply is never a profile";

    graph->requestSeconds = 1;
    EXPECT_EQ(get(*graph, "slow").error.fault, SocialFault::Network) << "a request that takes too long is lost";

    // Dialogs open their pages, with what they carry in the address.
    const auto sent = socialAnswerOf<GameRequestResult>(
        [&](auto done) { graph->gameRequest({"Send Life!", "Ann sent you a life", "send_life|", {"7", "8"}}, done); });
    EXPECT_EQ(sent.to, (std::vector<std::string>{"7", "8"}));
    EXPECT_THAT(opened.back(), testing::HasSubstr("/dialog/apprequests?app_id=app-1"));
    // The ids are joined as "7,8", and the comma is percent-encoded as %2C.
    EXPECT_THAT(opened.back(), testing::HasSubstr("to=7%2C8"));
    for (const std::string& request : server.seen())
        EXPECT_THAT(request, testing::Not(testing::HasSubstr("user-token")));
}

TEST_F(GraphSocialClientTest, AWrongClientTokenOrAnExpiredLoginFailsQuietly) {
    GraphSettings settings{server.url(), {}, "app-1", "wrong"};
    GraphSocialClient graph(*http, settings, tokenFile, {});
    const auto login = socialAnswerOf<SocialLoginResult>([&](auto done) { graph.logIn({"user_friends"}, done); });
    EXPECT_FALSE(login.ok());
    EXPECT_FALSE(graph.isLoggedIn());
    EXPECT_EQ(get(graph, "me").error.fault, SocialFault::Refused) << "nothing is asked without a login";

    ASSERT_TRUE(engine::replaceFile(tokenFile, R"({"token":"old-token","permissions":["user_friends"]})"));
    auto stale = client();
    EXPECT_FALSE(socialAnswerOf<SocialInitResult>([&](auto done) { stale->initialise(done); }).loggedIn)
        << "a kept login that the network no longer knows is dropped";
    // The removal may also wait at the writer, so it is finished before the disk is checked.
    engine::finishWrites();
    EXPECT_FALSE(std::filesystem::exists(tokenFile));
}

}  // namespace
}  // namespace puffmere
