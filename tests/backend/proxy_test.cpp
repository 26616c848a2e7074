/*
 * Checks the proxy route to the cloud tables at two levels. The plain tests compare request
 * builders and reply readers against literal JSON, with no cloud running. The ProxyStore tests
 * boot a game on a fresh embedded cloud, fetch an identity, then send table calls through the
 * proxy store and look at the answers, the stored rows and the log of requests sent. The player id
 * in profile() and the token in AwsPhp::Instance() are shared by the whole game, so a test that
 * needs a valid token fetches the identity first, and the renewal tests then overwrite the token
 * to provoke a refusal.
 */
#include <nlohmann/json.hpp>

#include "backend/cloud_records.h"
#include "backend/proxy/aws_php.h"
#include "backend/proxy/proxy_table_store.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "platform/cloud_fixture.h"
#include "platform/embedded_cloud.h"
#include "support/game.h"

namespace puffmere {
namespace {

using nlohmann::json;
using testing::IsEmpty;

// Goes through text so that both sides of a comparison are plain json, which sorts object keys:
// the order in which a builder writes its members does not matter here, only their names and
// values.
json data(const auto& request) { return json::parse(proxyData(request).dump()); }

// The proxy's identity fetch, to its end.
bool fetchProxyIdentity() {
    // Empty until the callback runs, which keeps "not answered yet" apart from "answered false".
    // The callback writes to this local by reference, so the wait has to come before the return. A
    // wait that ends with no answer counts as a failure.
    std::optional<bool> found;
    FetchUserCognitoIdForWindows([&](bool ok) { found = ok; });
    runUntilAnswered([&] { return found.has_value(); });
    return found.value_or(false);
}

TEST(ProxyRequests, TheBuildersWriteTheProxysBodies) {
    // With no conditions the body holds the table name alone, with no empty filter members.
    EXPECT_EQ(data(ScanReq("pf_constants_data")), json::parse(R"({"TableName": "pf_constants_data"})"));
    // A scan names each value after its attribute, ":Level" for Level, and keeps numbers as
    // strings under "N".
    EXPECT_EQ(data(ScanReq("t", {{"Level", "5", "N", ConditionExpression::GreaterThen},
                                 {"Name", "a+b", "S", ConditionExpression::NotEquals}})),
              json::parse(R"({"TableName": "t",
                              "ExpressionAttributeValues": {":Level": {"N": "5"}, ":Name": {"S": "a+b"}},
                              "FilterExpression": "Level > :Level and Name != :Name"})"))
        << "values are sent as given, a plus sign too";
    // A query numbers its value names by position instead: FB_Id is first and gets :v_id0, Gold is
    // second and gets :v_id1. A condition given without a type, like FB_Id, is sent as "S" and
    // compared with "=".
    EXPECT_EQ(data(QuaryReq("pf_userprofile", {{"FB_Id", "42"}, {"Gold", "10", "N", ConditionExpression::LessThen}}, "",
                            "FB_Id-index")),
              json::parse(R"({"TableName": "pf_userprofile", "IndexName": "FB_Id-index",
                              "KeyConditionExpression": "FB_Id = :v_id0 and Gold < :v_id1",
                              "ExpressionAttributeValues": {":v_id0": {"S": "42"}, ":v_id1": {"N": "10"}}})"));
    // An update goes through "#" aliases for the attribute names as well as ":" names for the
    // values, and joins its assignments with a comma rather than "and".
    EXPECT_EQ(data(UpdateReq("pf_userprofile", {{"Unique_Id", "local:1"}},
                             {{"Gold", "50", "N"}, {"PurchasedCoins", "7", "N"}}, AWSUpdateType::set)),
              json::parse(R"({"TableName": "pf_userprofile", "Key": {"Unique_Id": {"S": "local:1"}},
                              "ExpressionAttributeNames": {"#Gold": "Gold", "#PurchasedCoins": "PurchasedCoins"},
                              "ExpressionAttributeValues": {":Gold": {"N": "50"}, ":PurchasedCoins": {"N": "7"}},
                              "UpdateExpression": "set #Gold = :Gold,#PurchasedCoins = :PurchasedCoins"})"));
    // The add form puts a space where set puts an equals sign.
    EXPECT_EQ(UpdateReq("t", {{"Id", "1"}}, {{"Count", "1", "N"}}, AWSUpdateType::add).update, "add #Count :Count");
    EXPECT_EQ(data(InsertReq("t", {{"Id", "3", "N"}, {"Sku", "coins"}})),
              json::parse(R"({"TableName": "t", "Item": {"Id": {"N": "3"}, "Sku": {"S": "coins"}}})"));
}

TEST(ProxyRequests, RepliesAreReadOrEndQuietly) {
    // Builds a reply that has a body and no transport error; the last check on
    // ServerResponceParsing below fills in the error instead, and its message comes back as
    // RequestError.
    const auto read = [](std::string body, AWSOperation kind) { return ServerResponceParsing({{}, body}, kind); };
    // Both spellings of the key are understood. Here they disagree, and "resonse" decides: its
    // true becomes the text "True".
    EXPECT_EQ(
        read(R"({"resonse": {"result": true}, "response": {"result": false}})", AWSOperation::Update).ResultString,
        "True");
    EXPECT_EQ(read(R"({"response": {"result": [{"Id": {"N": 5}}]}})", AWSOperation::Quary).Result->size(), 1u);
    EXPECT_EQ(read(R"({"error": {"status": "302"}})", AWSOperation::Insert).ServerError, "302");
    EXPECT_FALSE(read("<html>busy</html>", AWSOperation::Scan).RequestError.empty()) << "not JSON";
    EXPECT_FALSE(read("[1, 2]", AWSOperation::Scan).RequestError.empty()) << "not an object";
    // Valid JSON with none of the known keys is not an error: every field of the answer simply
    // stays empty.
    const ServerResponce neither = read(R"({"other": 1})", AWSOperation::Quary);
    EXPECT_FALSE(neither.Result);
    EXPECT_TRUE(neither.ResultString.empty() && neither.ServerError.empty() && neither.RequestError.empty());
    EXPECT_FALSE(read(R"({"response": {"result": 7}})", AWSOperation::Scan).Result) << "a result that is no list";
    EXPECT_TRUE(ServerResponceParsing({{CloudFault::Network, "down"}}, AWSOperation::Scan).RequestError == "down");

    // ordered_json matters for "Both": it keeps the members as written, S and then N, so N is read
    // last and gives 9. Plain json would sort N before S and the outcome would be "x". A member
    // that is no typed value, like "Bad", is dropped while the rest of its row is kept.
    const std::vector<Item> rows = ConvertPHPtoAWS(nlohmann::ordered_json::parse(
        R"([{"Id": {"N": 5}, "Sku": {"S": "a"}, "Both": {"S": "x", "N": "9"}, "Bad": 3, "Map": {"M": {"o1": {"N": "30"}}}},)"
        R"( "garbled", {"Name": {"S": "b"}}])"));
    ASSERT_EQ(rows.size(), 2u) << "the garbled row alone is left out";
    EXPECT_EQ(rows[0].at("Id"), AttributeValue(5));
    EXPECT_EQ(rows[0].at("Sku"), AttributeValue("a"));
    EXPECT_EQ(rows[0].at("Both"), AttributeValue(9)) << "the last member read wins";
    EXPECT_FALSE(rows[0].contains("Bad"));
    EXPECT_EQ(rows[0].at("Map"), AttributeValue(Item{{"o1", 30}})) << "a map keeps its members";
}

// A game whose table requests go through the proxy of the embedded cloud.
class ProxyStore : public testing::Test {
protected:
    void SetUp() override { bootOnAFreshCloud(Consent::NotAsked); }
    // Members are initialized before SetUp runs and in the order declared, so store has to stand
    // above calls, which is built from it.
    TableStore& store = proxyTableStore();
    CloudCalls calls{store, objectStore()};
};

TEST_F(ProxyStore, ANewPlayerGetsAnIdAndATokenAndEveryRequestWorks) {
    ASSERT_TRUE(profile().UniqueId.empty());
    EXPECT_TRUE(fetchProxyIdentity());
    const std::string id = profile().UniqueId;
    EXPECT_THAT(id, testing::StartsWith("local:"));
    EXPECT_FALSE(AwsPhp::Instance().AWSUserToken.empty());

    ASSERT_TRUE(calls.put({"pf_userprofile", {{"Unique_Id", id}, {"FB_Id", "42"}, {"Gold", 5}}}).ok());
    const GetItemResult row = calls.get({"pf_userprofile", {{"Unique_Id", id}}});
    ASSERT_TRUE(row.ok() && row.item);
    EXPECT_EQ(row.item->at("Gold"), AttributeValue(5));
    EXPECT_FALSE(calls.get({"pf_userprofile", {{"Unique_Id", "local:nobody"}}}).item);

    // The row put above has no CoinsToAdd, so comparing it with 50 fails and nothing is written.
    // The same update then passes once its condition asks for the attribute to be absent.
    UpdateItemRequest grant{"pf_userprofile", {{"Unique_Id", id}}, "SET CoinsToAdd = :none"};
    grant.condition = "CoinsToAdd = :was";
    grant.values = {{":none", 0}, {":was", 50}};
    EXPECT_EQ(calls.update(grant).error.fault, CloudFault::ConditionFailed) << "a condition reaches the tables";
    grant.condition = "attribute_not_exists(CoinsToAdd)";
    // DynamoDB rejects a request that carries a value no expression uses, so :was has to go along
    // with the condition that read it.
    grant.values.erase(":was");
    EXPECT_TRUE(calls.update(grant).ok());

    const PageResult found =
        calls.query(QuaryReq("pf_userprofile", {{"FB_Id", "42"}}, "", std::string(UsersProfileData::facebookIndex)));
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found.items.size(), 1u);

    // Thirty puts are more than the 25 writes DynamoDB takes in one batch call, and one delete of
    // Id 1 follows them. The delete comes back as unprocessed, which is why the query still counts
    // 30 rows and not 29.
    std::vector<WriteRequest> writes;
    for (int id = 1; id <= 30; ++id) writes.push_back({Item{{"Unique_Id", "p"}, {"Id", id}}});
    writes.push_back({std::nullopt, Item{{"Unique_Id", "p"}, {"Id", 1}}});
    const BatchWriteResult batch = calls.batch({{"pf_purchasedetails_new", writes}});
    EXPECT_TRUE(batch.ok()) << "some were taken";
    EXPECT_EQ(batch.unprocessed.at("pf_purchasedetails_new").size(), 1u) << "the delete";
    EXPECT_EQ(calls.query({"pf_purchasedetails_new", {}, "Unique_Id = :p", {}, {}, {}, {{":p", "p"}}}).items.size(),
              30u);
    // A single remove has no unprocessed list to report through, so it ends with a Validation
    // fault.
    EXPECT_EQ(calls.remove({"pf_purchasedetails_new", {{"Unique_Id", "p"}, {"Id", 1}}}).error.fault,
              CloudFault::Validation);
}

// A query written for the table service goes in the proxy's own terms, and finds the same rows; one whose values a
// filter also reads goes as it is.
TEST_F(ProxyStore, AQueryGoesWithTheProxysOwnValueNames) {
    ASSERT_TRUE(fetchProxyIdentity());
    ASSERT_TRUE(calls.put({"pf_leveldata", {{"Unique_Id", "friend"}, {"LevelNo", 3}, {"LevelScore", 900}}}).ok());
    // Empties the log of the identity fetch and the put, so that the query is the one request
    // found in it below.
    EmbeddedCloud::instance().takeRequests();
    const PageResult found = calls.query({.table = "pf_leveldata",
                                          .keyCondition = "Unique_Id = :v_id AND LevelNo = :v_levelno",
                                          .values = {{":v_id", "friend"}, {":v_levelno", 3}}});
    ASSERT_TRUE(found.ok());
    EXPECT_EQ(found.items.size(), 1u);
    const std::vector<std::string> sent = EmbeddedCloud::instance().takeRequests();
    ASSERT_EQ(sent.size(), 1u);
    // The caller's :v_id and :v_levelno have become :v_id0 and :v_id1, numbered in the order of
    // the key condition, and AND is now in lower case.
    EXPECT_THAT(sent[0], testing::HasSubstr(R"("KeyConditionExpression":"Unique_Id = :v_id0 and LevelNo = :v_id1")"));
    EXPECT_THAT(sent[0], testing::HasSubstr(R"(":v_id0":{"S":"friend"},":v_id1":{"N":"3"})"));

    // Here :id serves both the key condition and the filter. Renaming it in the key condition
    // alone would leave the filter pointing at a value that is no longer sent. Only the fault and
    // the text sent are checked, not the rows.
    EXPECT_EQ(calls
                  .query({.table = "pf_leveldata",
                          .keyCondition = "Unique_Id = :id",
                          .filter = "LevelScore > :id",
                          .values = {{":id", "friend"}}})
                  .error.fault,
              CloudFault::None);
    EXPECT_THAT(EmbeddedCloud::instance().takeRequests().at(0),
                testing::HasSubstr(R"("KeyConditionExpression":"Unique_Id = :id")"));
}

TEST_F(ProxyStore, AnExpiredTokenIsRenewedAndTheRequestSentOnce) {
    ASSERT_TRUE(fetchProxyIdentity());
    AwsPhp::Instance().AWSUserToken = "expired";
    EXPECT_TRUE(calls.put({"pf_supportdata", {{"Unique_Id", profile().UniqueId}, {"RegisterDate", "now"}}}).ok());
    EXPECT_NE(AwsPhp::Instance().AWSUserToken, "expired");

    // A token that cannot be renewed: the second reply is final, and says so.
    AwsPhp::Instance().AWSUserToken = "expired";
    // The renewal depends on the player id, so an id the cloud does not know makes it fail. The
    // token had to be spoiled again first, because the put above had already replaced it.
    profile().UniqueId = "local:unknown";
    EXPECT_EQ(calls.scan(ScanReq("pf_supportdata")).error.fault, CloudFault::Refused);
    // The flag has to be cleared after a failed renewal too, since a request refused later would
    // otherwise take it for a renewal still under way.
    EXPECT_FALSE(AwsPhp::Instance().gettingAWSToken);
}

// Two requests out with a token that has expired: the second refusal comes while the first one's renewal is out, and
// waits for it rather than going again with the refused token, so that neither write is lost.
TEST_F(ProxyStore, RequestsRefusedForOneExpiredTokenAreAllSentAgainWithItsRenewal) {
    ASSERT_TRUE(fetchProxyIdentity());
    AwsPhp::Instance().AWSUserToken = "expired";
    std::vector<WriteResult> answers;
    // Uses the store directly, because calls waits for each answer before returning and the three
    // writes must be out together.
    for (const std::string_view player : {"local:one", "local:two", "local:three"})
        store.putItem({"pf_supportdata", {{"Unique_Id", std::string(player)}, {"RegisterDate", "now"}}},
                      [&answers](WriteResult answer) { answers.push_back(std::move(answer)); });
    ASSERT_TRUE(runUntil([&] { return answers.size() == 3; }, 10));
    for (const WriteResult& answer : answers) EXPECT_TRUE(answer.ok()) << answer.error.message;
    // Each write has its own Unique_Id, so a lost one would show as a missing row.
    EXPECT_EQ(calls.scan(ScanReq("pf_supportdata")).items.size(), 3u);
    EXPECT_FALSE(AwsPhp::Instance().gettingAWSToken);
}

// A refusal that comes once another request has renewed the token it was sent with goes again with the new token, at
// once: the token is renewed once for every request that it refused.
TEST_F(ProxyStore, ARequestRefusedForATokenRenewedSinceGoesAgainWithoutRenewingIt) {
    ASSERT_TRUE(fetchProxyIdentity());
    AwsPhp::Instance().AWSUserToken = "expired";
    EmbeddedCloud& cloud = EmbeddedCloud::instance();
    // Drops the identity fetch's own requests, which would otherwise be counted with the renewal
    // below.
    cloud.takeRequests();
    std::vector<WriteResult> answers;
    // Both writes leave with the expired token. The one without delay is refused first and renews
    // it; the refusal of the delayed one arrives after that, when the token held is no longer the
    // one it was sent with.
    for (const float latency : {0.0f, 1.0f}) {
        cloud.latency = latency;
        store.putItem({"pf_supportdata", {{"Unique_Id", fmt::format("local:{}", latency)}, {"RegisterDate", "now"}}},
                      [&answers](WriteResult answer) { answers.push_back(std::move(answer)); });
    }
    // Set back before the loop runs, so that the renewal and the repeated writes are not delayed
    // as well.
    cloud.latency = 0;
    ASSERT_TRUE(runUntil([&] { return answers.size() == 2; }, 10));
    for (const WriteResult& answer : answers) EXPECT_TRUE(answer.ok()) << answer.error.message;
    const std::vector<std::string> sent = cloud.takeRequests();
    EXPECT_EQ(std::ranges::count_if(sent, [](const std::string& each) { return each.starts_with("POST api_g.php"); }),
              1)
        << testing::PrintToString(sent);
}

TEST_F(ProxyStore, TheIdentityIsTriedThreeTimesInARun) {
    drive("online off");
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(fetchProxyIdentity());
    drive("online on");
    // Does not use fetchProxyIdentity, which returns false for silence and for a refusal alike.
    // Starting found at true means that only the callback can make it false.
    bool answered = false, found = true;
    FetchUserCognitoIdForWindows([&](bool ok) { answered = true, found = ok; });
    runFor(1);
    EXPECT_TRUE(answered && !found) << "a fourth try does nothing";
    EXPECT_TRUE(profile().UniqueId.empty());
    // The cloud is reachable again by now, so an empty log shows that the fourth try was turned
    // down before anything was sent.
    EXPECT_THAT(drive("cloud requests")["requests"], IsEmpty());
}

}  // namespace
}  // namespace puffmere
