// The maker's web services and the identity service: the remote clients against a loopback stand-in that the test
// starts, and the embedded services against the embedded tables.
#include <httplib.h>

#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "backend/cloud_player.h"
#include "backend/level_sync.h"
#include "backend/proxy/aws_php.h"
#include "backend/proxy/proxy_table_store.h"
#include "backend/records/cloud_road.h"
#include "backend/records/profile_sync.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "platform/cloud_fixture.h"
#include "platform/curl_http.h"
#include "platform/remote_cloud.h"
#include "support/folders.h"
#include "support/game.h"
#include "support/loopback_server.h"

namespace puffmere {
namespace {

using nlohmann::json;
using testing::HasSubstr;

// The services on a loopback server, answering by path, with each request that came.
class StandInServer {
public:
    // `path` is filled from the request's whole target, so it keeps the query, as in
    // "/api/api2.php?game=PF". `target` is something else: the X-Amz-Target header, which names
    // the operation asked of the identity service. A header that did not come is noted as an empty
    // string.
    struct Seen {
        std::string method, path, body, authorization, target, contentType;
    };

    explicit StandInServer(LoopbackServer::Answer answer)
        // Each request is noted before it is answered: the server's logger runs only after the answer has gone, so a
        // test that has seen the answer's effect could otherwise read the list before the request is on it.
        : server_([this, answer = std::move(answer)](const httplib::Request& request, httplib::Response& response) {
              {
                  // The server answers on threads of its own while the test reads the list, hence
                  // the lock. Its block ends before the answer is made, so a slow answer does not
                  // hold up seen().
                  const std::scoped_lock lock(mutex_);
                  seen_.push_back({request.method, request.target, request.body,
                                   request.get_header_value("Authorization"), request.get_header_value("X-Amz-Target"),
                                   request.get_header_value("Content-Type")});
              }
              answer(request, response);
          }) {}

    std::string url() const { return server_.url(); }
    // Gives a copy made under the lock, so a test can walk through it while further requests are
    // being noted. Requests that come later do not show in a copy already taken.
    std::vector<Seen> seen() {
        const std::scoped_lock lock(mutex_);
        return seen_;
    }

private:
    std::mutex mutex_;
    std::vector<Seen> seen_;
    // Made last, so that it goes first, while what it notes requests in is still there.
    LoopbackServer server_;
};

// Compares `request.path`, which comes without the query, so "/api/api2.php?game=PF" still finds
// its branch. The replies differ in shape on purpose of the tests: a new player's is wrapped in
// "resonse", a known player's token in "response", and the keys are not wrapped at all. The client
// has to read all three, so the spellings here must stay as they are.
void answerMakersServices(const httplib::Request& request, httplib::Response& response) {
    const std::string& path = request.path;
    if (path == "/api/api_t.php") return response.set_content("2026-12-29 10:00:00", "text/plain");
    if (path == "/ip/myip/") return response.set_content(" 203.0.113.7\n", "text/plain");
    if (path == "/api/api_c.php")
        return response.set_content(R"({"resonse": {"result": {"token": "t-1", "identity": "us-east-1:new"}}})",
                                    "application/json");
    if (path == "/api/api_g.php")
        return response.set_content(R"({"response": {"result": {"token": "t-2"}}})", "application/json");
    if (path == "/api/api_token.php")
        return response.set_content(R"({"AccessKeyId": "AK", "SecretKey": "SK", "SessionToken": "ST"})",
                                    "application/json");
    if (path == "/api/api2.php") return response.set_content(R"({"response": {"result": []}})", "application/json");
    if (path == "/support/userreview.php") return response.set_content("1", "text/plain");
    // Answered with status 200, so a client can notice the failure only by reading the body, not
    // by the status.
    if (path == "/api/broken.php") return response.set_content("<html>", "text/html");
    response.status = 404;
}

class WebEndpointsTest : public testing::Test {
protected:
    // The order of these members matters. `web` is built from the server's address and a reference
    // to `http`, so both must exist before it, and because members are destroyed in reverse, `web`
    // goes before either of them.
    StandInServer server{answerMakersServices};
    std::unique_ptr<Http> http = makeCurlHttp();
    RemoteWebEndpoints web{*http, {server.url() + "/api", server.url() + "/ip", server.url() + "/support", {}}};
};

TEST_F(WebEndpointsTest, TheRemoteClientSpeaksTheMakersServices) {
    EXPECT_EQ(waitFor<WebResult>([&](auto done) { web.serverTime(done); }).body, "2026-12-29 10:00:00");
    EXPECT_EQ(waitFor<WebResult>([&](auto done) { web.publicAddress(done); }).body, "203.0.113.7");

    const auto player = waitFor<PlayerTokenResult>([&](auto done) { web.newPlayer("2026-12-29 10:00:00", "p", done); });
    EXPECT_EQ(player.token, "t-1") << player.error.message;
    EXPECT_EQ(player.identity, "us-east-1:new");
    EXPECT_EQ(waitFor<PlayerTokenResult>([&](auto done) { web.playerToken("us-east-1:old", done); }).token, "t-2");
    const auto keys = waitFor<CredentialsResult>([&](auto done) { web.credentials("-1", "p", done); });
    EXPECT_EQ(keys.credentials.secretAccessKey, "SK");

    // Values travel as they are given: a plus or an escape in them is not decoded on the way.
    const std::string request = R"({"data": {"TableName": "pf_userprofile"}, "uid": "a+b%41", "env": "live"})";
    EXPECT_TRUE(waitFor<WebResult>([&](auto done) { web.proxy(ProxyOperation::Query, "t-1", request, done); }).ok());
    EXPECT_TRUE(waitFor<WebResult>([&](auto done) { web.feedback({{"Comment", "5 + 5 = 10% more"}}, done); }).ok());

    // The indexes below follow the order of the calls above, where waitFor ends one call before
    // the next begins: 0 the time, 1 the address, 2 the new player, 3 the token, 4 the keys, 5 the
    // proxy, 6 the feedback. A call added in between shifts them.
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 7u);
    // Both sides are parsed, so the order of the keys does not count. The proxy's body further
    // down is compared as text instead, because it has to arrive byte for byte as it was given.
    EXPECT_EQ(json::parse(seen[2].body), json::parse(R"({"key2": "p", "key1": "2026-12-29 10:00:00", "game": "PF"})"));
    EXPECT_EQ(seen[5].path, "/api/api2.php?game=PF");
    EXPECT_EQ(seen[5].authorization, "Bearer t-1");
    EXPECT_EQ(seen[5].body, request);
    // The form's value is percent-encoded: a blank becomes %20, "+" %2B, "=" %3D and "%" %25. Left
    // bare, the plus would be read as a blank by a form decoder, and the "%" as the start of an
    // escape.
    EXPECT_EQ(seen[6].body, "Comment=5%20%2B%205%20%3D%2010%25%20more");
    EXPECT_EQ(seen[6].contentType, "application/x-www-form-urlencoded");
}

TEST_F(WebEndpointsTest, GarbledAnswersAndUnknownScriptsFailQuietly) {
    // The "#" turns whatever the client appends to the base address into a fragment, which is not
    // sent to a server. So the token request reaches /api/broken.php, whichever script it was
    // meant for, and its HTML is reported as a Network fault.
    RemoteWebEndpoints broken{*http, {server.url() + "/api/broken.php#", {}, {}, {}}};
    EXPECT_EQ(waitFor<PlayerTokenResult>([&](auto done) { broken.playerToken("a", done); }).error.fault,
              CloudFault::Network);
    EXPECT_EQ(waitFor<WebResult>([&](auto done) { web.friendData("../../etc/passwd", {}, done); }).error.fault,
              CloudFault::Validation);
    EXPECT_EQ(
        waitFor<WebResult>([&](auto done) { web.friendData("level-data.php", {{"fbId", "1"}}, done); }).error.fault,
        CloudFault::NoObject)
        << "the stand-in has no such script";
    for (const auto& seen : server.seen()) EXPECT_THAT(seen.path, testing::Not(HasSubstr("passwd")));
}

// The proxy's table store over the wire: an expired token is renewed and the same body sent once more; a reply that
// is not JSON fails that one request.
TEST(ProxyOverTheWire, TheTableStoreSpeaksTheProxy) {
    StandInServer server([](const httplib::Request& request, httplib::Response& response) {
        const std::string& path = request.path;
        if (path == "/api/api_g.php")
            return response.set_content(R"({"response": {"result": {"token": "t-new"}}})", "application/json");
        // Accepts nothing but the renewed token. With another one the refusal is in the body, as
        // status "302" under "error", while the HTTP status stays 200; the client must look into
        // the reply to know that it should renew.
        if (path == "/api/api3.php")
            return response.set_content(request.get_header_value("Authorization") == "Bearer t-new"
                                            ? R"({"resonse": {"result": true}})"
                                            : R"({"error": {"status": "302"}})",
                                        "application/json");
        // Gold comes as a bare number, {"N": 5}, where the table format usually carries numbers as
        // strings, {"N": "5"}. The row read below must still hold the number 5.
        if (path == "/api/api2.php")
            return response.set_content(R"({"response": {"result": [{"Unique_Id": {"S": "a"}, "Gold": {"N": 5}}]}})",
                                        "application/json");
        response.set_content("<html>busy</html>", "text/html");
    });
    const std::unique_ptr<Http> http = makeCurlHttp();
    WebEndpointsPort::install(
        std::make_unique<RemoteWebEndpoints>(*http, WebSettings{server.url() + "/api", {}, {}, {}}));
    profile().UniqueId = "us-east-1:a";
    AwsPhp::Instance().AWSUserToken = "t-old";
    CloudCalls calls{proxyTableStore(), objectStore()};

    // This one call makes three requests: the insert with "t-old", the renewal at api_g.php, and
    // the insert again with "t-new". The get and the scan that follow add one each, which makes
    // the five counted below.
    EXPECT_TRUE(calls.put({"pf_supportdata", {{"Unique_Id", "us-east-1:a"}, {"Comment", "5 + 5"}}}).ok());
    const GetItemResult row = calls.get({"pf_userprofile", {{"Unique_Id", "a"}}});
    ASSERT_TRUE(row.item);
    EXPECT_EQ(row.item->at("Gold"), AttributeValue(5));
    EXPECT_EQ(calls.scan({"pf_userprofile"}).error.fault, CloudFault::Network);
    // The installed endpoints were built on `http`, which is local to this test, so they are taken
    // out while it still exists.
    WebEndpointsPort::install(nullptr);

    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].authorization, "Bearer t-old");
    EXPECT_EQ(seen[1].path, "/api/api_g.php");
    EXPECT_EQ(json::parse(seen[1].body), json::parse(R"({"uid": "us-east-1:a"})"));
    EXPECT_EQ(seen[2].authorization, "Bearer t-new");
    EXPECT_EQ(seen[2].body, seen[0].body) << "the same request, once more";
    EXPECT_EQ(json::parse(seen[2].body), json::parse(R"({"data": {"TableName": "pf_supportdata",
                                       "Item": {"Comment": {"S": "5 + 5"}, "Unique_Id": {"S": "us-east-1:a"}}},
                              "uid": "us-east-1:a", "env": "local"})"));
    // The partition key is not written into the condition itself: the request names a placeholder,
    // :v_id0, whose value travels beside it in the expression's values.
    EXPECT_EQ(json::parse(seen[3].body)["data"]["KeyConditionExpression"], "Unique_Id = :v_id0");
}

// The maker's proxy on a loopback host, over tables of its own on the game's cloud folder: the profile and the level
// sync of the proxy's road pass over the wire, a new player's id and token included.
TEST(ProxyOverTheWire, TheProfileAndTheLevelSyncPassThroughTheProxysHost) {
    bootOnAFreshCloud(Consent::NotAsked);
    drive("progress 40\ncloud rows pf_leveldata");
    cloudSync().AWSSync = true;
    const std::filesystem::path tablesFile = cloudFolder() / "tables.sqlite";
    // The server may answer several requests at once on different threads. The lock lets one at a
    // time through, so the tables are made once, by the first request, and are never used by two
    // together. Both variables stand before the server, because its answer refers to them and the
    // server must be gone first.
    std::mutex tablesInUse;
    std::unique_ptr<EmbeddedTables> tables;
    StandInServer server([&](const httplib::Request& request, httplib::Response& response) {
        const std::scoped_lock lock(tablesInUse);
        if (!tables) tables = std::make_unique<EmbeddedTables>(tablesFile);
        const std::string& path = request.path;
        // With `false` as the third argument, a body that is not JSON gives a discarded value
        // instead of an exception. The time is answered without looking at it, so a request with
        // an empty body gets that far unharmed.
        const json body = json::parse(request.body, nullptr, false);
        // Puts a token result into the shape that the scripts answer with, under the wrapper's
        // name that the caller passes. The identity is added only when there is one; a failed
        // result becomes an error of status "401" in the body, not in the HTTP status.
        const auto player = [&](const PlayerTokenResult& made, const char* wrapper) {
            if (!made.ok()) return response.set_content(R"({"error": {"status": "401"}})", "application/json");
            json result{{"token", made.token}};
            if (!made.identity.empty()) result["identity"] = made.identity;
            response.set_content(json{{wrapper, {{"result", result}}}}.dump(), "application/json");
        };
        if (path == "/api/api_t.php") return response.set_content("2026-12-29 10:00:00", "text/plain");
        if (path == "/api/api_c.php")
            return player(proxy_answers::newPlayer(*tables, "", body.value("key1", ""), body.value("key2", "")),
                          "resonse");
        if (path == "/api/api_g.php")
            return player(proxy_answers::playerToken(*tables, body.value("uid", "")), "response");
        const std::map<std::string, ProxyOperation> operations{{"/api/api1.php", ProxyOperation::Scan},
                                                               {"/api/api2.php", ProxyOperation::Query},
                                                               {"/api/api3.php", ProxyOperation::Insert},
                                                               {"/api/api4.php", ProxyOperation::Update}};
        const auto operation = operations.find(path);
        if (operation == operations.end()) {
            response.status = 404;
            return;
        }
        std::string token = request.get_header_value("Authorization");
        // Drops the seven characters of "Bearer ", so that "Bearer t-1" is passed on as "t-1". A
        // header without that prefix is passed on unchanged, for the table request to judge.
        if (token.starts_with("Bearer ")) token.erase(0, 7);
        response.set_content(proxy_answers::tableRequest(*tables, operation->second, token, request.body),
                             "application/json");
    });
    const std::unique_ptr<Http> http = makeCurlHttp();
    WebEndpointsPort::install(
        std::make_unique<RemoteWebEndpoints>(*http, WebSettings{server.url() + "/api", {}, {}, {}}));
    // Without an id the sync has to ask the proxy for a new player first. That is why the wait
    // below looks for an id as well as for the end of the sync, and why api_c.php must be among
    // the paths at the end.
    profile().UniqueId.clear();

    GetUserLevelsData(proxyRoad());
    ASSERT_TRUE(runUntilAnswered([] { return !isLevelSyncRunning() && !profile().UniqueId.empty(); }));
    const std::string id = profile().UniqueId;
    // The rows are looked up under the id just given, so rows stored for another id do not count.
    // Progress at 40 is expected to give 39 level rows, while the profile below has 40 as its last
    // unlocked level.
    EXPECT_EQ(drive("cloud rows pf_leveldata Unique_Id=" + id)["rows"].size(), 39u);

    ProfileSync::GetUserData("", proxyRoad());
    // Reads the row afresh at each call, so it can serve as the condition of a wait. While there
    // is no row it gives an empty object, on which value() falls back to its default of 0 instead
    // of failing.
    const auto profileRow = [&] {
        const Json rows = drive("cloud rows pf_userprofile Unique_Id=" + id)["rows"];
        return rows.empty() ? Json::object() : rows[0];
    };
    ASSERT_TRUE(runUntilAnswered([&] { return !profileRow().empty(); })) << "the profile is made";
    EXPECT_EQ(profileRow().value("LastUnlockedLevel", 0), 40);
    // The coins change in the game first and reach the row only through the update, which goes on
    // after the call returns; hence the wait for 777 rather than a check at once.
    drive("coins 777");
    ProfileSync::UpdateUserData(proxyRoad());
    EXPECT_TRUE(runUntilAnswered([&] { return profileRow().value("Gold", 0) == 777; })) << profileRow().dump();
    WebEndpointsPort::install(nullptr);

    std::set<std::string> paths;
    // Cuts the query off, so "/api/api2.php?game=PF" is noted as "/api/api2.php". Where there is
    // no "?", find() gives npos and substr() keeps the whole path. The set is then checked for the
    // four scripts that must have been used; others may be in it too.
    for (const auto& seen : server.seen()) paths.insert(seen.path.substr(0, seen.path.find('?')));
    EXPECT_THAT(paths, testing::IsSupersetOf({"/api/api_c.php", "/api/api2.php", "/api/api3.php", "/api/api4.php"}));
}

// Tells the operations apart by the X-Amz-Target header, as they all come to the same address.
// GetId is granted for "pool-1" alone; with another pool it falls through to the 400 at the end,
// whose "__type" names the kind of error. The body is parsed only once the header has said GetId.
void answerIdentityService(const httplib::Request& request, httplib::Response& response) {
    const std::string target = request.get_header_value("X-Amz-Target");
    if (target == "AWSCognitoIdentityService.GetId" &&
        json::parse(request.body).value("IdentityPoolId", "") == "pool-1")
        return response.set_content(R"({"IdentityId": "eu-west-1:abc"})", "application/x-amz-json-1.1");
    if (target == "AWSCognitoIdentityService.GetCredentialsForIdentity")
        return response.set_content(R"({"IdentityId": "eu-west-1:abc", "Credentials": {"AccessKeyId": "AK",
            "SecretKey": "SK", "SessionToken": "ST", "Expiration": 4102444800}})",
                                    "application/x-amz-json-1.1");
    response.status = 400;
    response.set_content(R"({"__type": "ResourceNotFoundException", "message": "no such pool"})",
                         "application/x-amz-json-1.1");
}

TEST(RemoteIdentityTest, GivesAnIdentityAndKeysAndFetchesThemOnceForAllWhoWait) {
    StandInServer server{answerIdentityService};
    const std::unique_ptr<Http> http = makeCurlHttp();
    RemoteIdentity service{*http, {server.url(), "eu-west-1"}, "pool-1"};
    CredentialSource keys{service};
    std::vector<CredentialsResult> answers;
    // The three ask one after another without waiting for an answer in between. The source has to
    // let the later ones join the fetch that the first began, so that two requests serve them all.
    for (int caller = 0; caller < 3; ++caller) keys.get([&](CredentialsResult result) { answers.push_back(result); });
    ASSERT_TRUE(runUntilAnswered([&] { return answers.size() == 3; }));
    for (const CredentialsResult& answer : answers) {
        EXPECT_EQ(answer.credentials.accessKeyId, "AK") << answer.error.message;
        EXPECT_EQ(answer.expiration, 4102444800);
    }
    EXPECT_EQ(server.seen().size(), 2u) << "one GetId and one GetCredentialsForIdentity for all three";

    RemoteIdentity wrongPool{*http, {server.url(), "eu-west-1"}, "pool-2"};
    const auto refused = waitFor<IdentityResult>([&](auto done) { wrongPool.getId(done); });
    EXPECT_EQ(refused.error.fault, CloudFault::NoTable);
    EXPECT_THAT(refused.error.message, HasSubstr("no such pool"));
}

// The signed client's own set-up: the server's time, the token endpoint's keys for a proof of it, fetched once for
// everyone who asks meanwhile; then the identity service asked with a signature made of those keys.
TEST_F(WebEndpointsTest, TheTokenEndpointGivesTheSignedClientItsKeysOnce) {
    WebEndpointsPort::install(std::make_unique<RemoteWebEndpoints>(
        *http, WebSettings{server.url() + "/api", server.url() + "/ip", server.url() + "/support", {}}));
    // The proof's text is shared state that outlives the test, so the old one is kept here and put
    // back at the end. The text set now is the one that the expected body below is worked out
    // from.
    const std::string proofText = std::exchange(webProofText(), "a proof text");
    CredentialSource keys{CredentialSource::FromTokenEndpoint{}};
    std::vector<CredentialsResult> answers;
    for (int caller = 0; caller < 2; ++caller) keys.get([&](CredentialsResult result) { answers.push_back(result); });
    ASSERT_TRUE(runUntilAnswered([&] { return answers.size() == 2; }));
    for (const CredentialsResult& answer : answers) {
        EXPECT_EQ(answer.credentials.accessKeyId, "AK") << answer.error.message;
        EXPECT_EQ(answer.credentials.sessionToken, "ST");
    }
    // Nothing is run between this call and the check, so `kept` is filled only if get() calls back
    // before it returns. That is how kept keys differ from fetched ones, which need the wait
    // above.
    std::optional<CredentialsResult> kept;
    keys.get([&](CredentialsResult result) { kept = std::move(result); });
    ASSERT_TRUE(kept) << "kept keys are there at once";
    EXPECT_EQ(kept->credentials.secretAccessKey, "SK");
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 2u) << "the time and the keys, once for all three callers";
    EXPECT_EQ(seen[0].path, "/api/api_t.php");
    EXPECT_EQ(seen[1].path, "/api/api_token.php");
    // Compared as text, so the order key2, key1, game counts here. The time from the first reply
    // is used twice: in the proof and, as it came, in key1.
    EXPECT_EQ(seen[1].body, R"({"key2":")" + webProof("a proof text", "2026-12-29 10:00:00") +
                                R"(","key1":"2026-12-29 10:00:00","game":"PF"})");

    // Grants an id only to a request that shows the keys from the token endpoint: "AK" in the
    // credential, the region and service in its scope, and "ST" as the session token. The
    // signature itself is not recomputed. The operation's name has a longer prefix here than in
    // the unsigned client's requests.
    StandInServer identityService([](const httplib::Request& request, httplib::Response& response) {
        const std::string authorization = request.get_header_value("Authorization");
        if (request.get_header_value("x-amz-target") ==
                "com.amazonaws.cognito.identity.model.AWSCognitoIdentityService.GetId" &&
            authorization.find("Credential=AK/") != std::string::npos &&
            authorization.find("/eu-west-1/cognito-identity/aws4_request") != std::string::npos &&
            request.get_header_value("X-Amz-Security-Token") == "ST")
            return response.set_content(R"({"IdentityId": "eu-west-1:signed"})", "application/x-amz-json-1.0");
        response.status = 403;
        response.set_content(R"({"__type": "NotAuthorizedException"})", "application/x-amz-json-1.0");
    });
    // Its own web requests, which close their connections before the service stops.
    const std::unique_ptr<Http> identityHttp = makeCurlHttp();
    auto shared = std::make_shared<CredentialSource>(CredentialSource::FromTokenEndpoint{});
    SignedIdentity signedIdentity{*identityHttp, shared, {identityService.url(), "eu-west-1"}, "pool-1"};
    const auto id = waitFor<IdentityResult>([&](auto done) { signedIdentity.getId(done); });
    EXPECT_EQ(id.identityId, "eu-west-1:signed") << id.error.message;
    EXPECT_EQ(json::parse(identityService.seen().at(0).body), json::parse(R"({"IdentityPoolId": "pool-1"})"));
    webProofText() = proofText;
    WebEndpointsPort::install(nullptr);
}

TEST(TokenEndpointTest, AFailedTimeIsSentAsMinusOneAndKeysWithoutASessionTokenAreFetchedAgain) {
    StandInServer server([](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/api/api_token.php")
            return response.set_content(R"({"AccessKeyId": "AK", "SecretKey": "SK"})", "application/json");
        // The time request ends here and fails with 500, yet the keys must still be asked for,
        // with "-1" in the place of the time.
        response.status = 500;
    });
    const std::unique_ptr<Http> http = makeCurlHttp();
    WebEndpointsPort::install(
        std::make_unique<RemoteWebEndpoints>(*http, WebSettings{server.url() + "/api", {}, {}, {}}));
    CredentialSource keys{CredentialSource::FromTokenEndpoint{}};
    // waitFor finishes the first request before the second begins, so the two cannot share a
    // fetch. The reply has no session token and is therefore not kept: each round asks for the
    // time and the keys, two rounds of two requests. The keys are still handed to the caller.
    for (int request = 0; request < 2; ++request)
        EXPECT_EQ(waitFor<CredentialsResult>([&](auto done) { keys.get(done); }).credentials.accessKeyId, "AK");
    WebEndpointsPort::install(nullptr);
    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 4u) << "the time and the keys again for the second request";
    EXPECT_EQ(json::parse(seen[1].body)["key1"], "-1");
}

class EmbeddedWebTest : public testing::Test {
protected:
    // Members are built before SetUp() runs, so `restored_` exists before the cloud folder is
    // changed. They go in reverse order, so it is also destroyed before `folder_`.
    void SetUp() override { setCloudFolder(folder_.path()); }
    engine::TemporaryFolder folder_;
    RestoredFolders restored_;
    EmbeddedWebEndpoints web;
};

TEST_F(EmbeddedWebTest, TheProxyRunsTableRequestsForAPlayerWithAToken) {
    const auto player = waitFor<PlayerTokenResult>([&](auto done) { web.newPlayer("now", "any", done); });
    ASSERT_TRUE(player.ok());
    EXPECT_THAT(player.identity, testing::StartsWith("local:"));
    // Wraps the table request as the proxy takes it, with the player's id and the environment
    // beside the data, and gives the parsed reply. The result's own fault is not looked at, so a
    // refusal is checked by the JSON in the body.
    const auto proxy = [&](ProxyOperation operation, const std::string& token, const json& data) {
        const std::string request = json{{"data", data}, {"uid", player.identity}, {"env", "local"}}.dump();
        return json::parse(waitFor<WebResult>([&](auto done) { web.proxy(operation, token, request, done); }).body);
    };
    const json insert{
        {"TableName", "pf_userprofile"},
        {"Item", {{"Unique_Id", {{"S", player.identity}}}, {"FB_Id", {{"S", "42"}}}, {"Gold", {{"N", "5"}}}}}};
    EXPECT_EQ(proxy(ProxyOperation::Insert, player.token, insert), json::parse(R"({"response": {"result": true}})"));
    // The same insert as before, with the same id, so the token alone decides. The refusal has the
    // status "302" that makes the remote table store renew its token.
    EXPECT_EQ(proxy(ProxyOperation::Insert, "forged", insert), json::parse(R"({"error": {"status": "302"}})"));

    // "add" raises the stored number instead of replacing it: the insert left Gold at 5, and
    // adding 10 gives the 15 that the query below expects. #Gold and :Gold are placeholders,
    // resolved through the names and values sent along.
    const json update{{"TableName", "pf_userprofile"},
                      {"Key", {{"Unique_Id", {{"S", player.identity}}}}},
                      {"ExpressionAttributeNames", {{"#Gold", "Gold"}}},
                      {"ExpressionAttributeValues", {{":Gold", {{"N", "10"}}}}},
                      {"UpdateExpression", "add #Gold :Gold"}};
    EXPECT_EQ(proxy(ProxyOperation::Update, player.token, update)["response"]["result"], true);
    // Finds the row by FB_Id through the index, without knowing its Unique_Id, which is the key
    // that the update used.
    const json query{{"TableName", "pf_userprofile"},
                     {"IndexName", "FB_Id-index"},
                     {"KeyConditionExpression", "FB_Id = :v_id0"},
                     {"ExpressionAttributeValues", {{":v_id0", {{"S", "42"}}}}}};
    const json rows = proxy(ProxyOperation::Query, player.token, query)["response"]["result"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["Gold"], json::parse(R"({"N": "15"})"));
    // The one row in the table has Gold 15, which "!=" leaves out, so the result must be an empty
    // array and not an error or a missing field.
    const json scan{{"TableName", "pf_userprofile"},
                    {"FilterExpression", "Gold != :Gold"},
                    {"ExpressionAttributeValues", {{":Gold", {{"N", "15"}}}}}};
    EXPECT_EQ(proxy(ProxyOperation::Scan, player.token, scan)["response"]["result"], json::array());

    EXPECT_FALSE(waitFor<PlayerTokenResult>([&](auto done) { web.playerToken("local:nobody", done); }).ok());
    EXPECT_TRUE(waitFor<PlayerTokenResult>([&](auto done) { web.playerToken(player.identity, done); }).ok());
}

TEST_F(EmbeddedWebTest, AProofIsCheckedWhenTheCloudHasOne) {
    // Once the text is set, credentials are given only for a proof made from that text and the
    // time sent with it. Both calls send the time "t"; the wrong proof is Refused and the one
    // worked out by webProof() is accepted.
    web.proofText = "a shared text";
    EXPECT_EQ(waitFor<CredentialsResult>([&](auto done) { web.credentials("t", "wrong", done); }).error.fault,
              CloudFault::Refused);
    EXPECT_TRUE(waitFor<CredentialsResult>([&](auto done) {
                    web.credentials("t", webProof("a shared text", "t"), done);
                }).ok());
}

TEST_F(EmbeddedWebTest, FriendScoresComeFromTheTables) {
    EmbeddedTables& tables = EmbeddedCloud::instance().tables();
    // The two rows belong together by Unique_Id "u1": the profile ties it to FB_Id "42", and the
    // level row holds the score. A friend is asked for by the FB_Id, so the answer has to go
    // through the profile to reach the score.
    ASSERT_TRUE(
        tables.putItem({"pf_userprofile", {{"Unique_Id", "u1"}, {"FB_Id", "42"}, {"LastUnlockedLevel", 30}}}).ok());
    ASSERT_TRUE(tables.putItem({"pf_leveldata", {{"Unique_Id", "u1"}, {"LevelNo", 7}, {"LevelScore", 5000}}}).ok());
    // Two friends are asked for, but "43" has no profile, so it is left out of the answer without
    // an error. For "42" the last level, 30, comes from the profile, and the score of 5000 from
    // the row for level 7.
    const WebResult answer = waitFor<WebResult>(
        [&](auto done) { web.friendData("level-data-friends3.php", {{"fbId", "42,43"}, {"levelno", "7"}}, done); });
    EXPECT_EQ(answer.body,
              "<Data><LevelData><userId>42</userId><LastLevel>30</LastLevel><score>5000</score><level>7</level>"
              "</LevelData></Data>");
}

}  // namespace
}  // namespace puffmere
