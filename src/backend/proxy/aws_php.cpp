/*
 * Turns table requests into the JSON bodies that the proxy's scripts read, sends them with a
 * bearer token, and turns the replies back into rows or errors. A request goes through `proxyData`
 * for its "data" part, `send` adds the player's id and the environment, and
 * `ServerResponceParsing` sorts the answer into a result, a server error or a request error. The
 * token, the flag of a fetch that is out and the two lists of waiting callbacks live in the one
 * `AwsPhp` instance, which reply callbacks look up again rather than capture.
 */
#include "backend/proxy/aws_php.h"

#include <utility>

#include "backend/cloud_player.h"
#include "core/messages.h"
#include "core/profile.h"
#include "engine/storage/cipher.h"
#include "platform/attribute_json.h"

namespace puffmere {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Compared as text: `textOf` gives a status of 302 and one of "302" the same form, so both match.
constexpr std::string_view expiredToken = "302";
constexpr int identityTries = 3;

// The text form of a reply's value: a text as it is, a flag as "True" or "False", a number in decimal.
template <class Json>
std::string textOf(const Json& value) {
    // Taken out rather than dumped: a dump would keep the quotation marks, and a result of "True"
    // would no longer equal the text that writes are checked against.
    if (value.is_string()) return value.template get<std::string>();
    if (value.is_boolean()) return value.template get<bool>() ? "True" : "False";
    if (value.is_null()) return {};
    return value.dump();
}

// A term's value as the tables keep it: a number when it is "N" and reads as one.
AttributeValue valueOf(const proxy::Item& term) {
    // Text that does not read as a number is kept as text by the last line, so the term is not
    // lost.
    if (term.Type == "N")
        if (auto number = AttributeValue::number(term.Val)) return *number;
    return term.Val;
}

// The reply's wrapper: "resonse" (the older scripts' spelling) before "response".
const ordered_json* wrapperOf(const ordered_json& reply) {
    if (!reply.is_object()) return nullptr;
    // A member of the first name that is not an object is passed over, so the second name still
    // gets its turn.
    for (const char* name : {"resonse", "response"}) {
        const auto found = reply.find(name);
        if (found != reply.end() && found->is_object()) return &*found;
    }
    return nullptr;
}

// The ordered type keeps members as they are assigned, so the body reads data, uid, env. The id
// and the environment are those of the moment of the call.
std::string requestText(const ordered_json& data) {
    ordered_json body;
    body["data"] = data;
    body["uid"] = profile().UniqueId;
    body["env"] = AwsPhp::Instance().AWSEnvironment;
    return body.dump();
}

// Empty names or values are left out whole, because DynamoDB refuses a request that carries either
// map with nothing in it.
template <class Request>
void writeExpressions(ordered_json& data, const Request& request, bool withNames) {
    if (withNames && !request.names.empty()) {
        ordered_json names = ordered_json::object();
        for (const auto& [placeholder, name] : request.names) names[placeholder] = name;
        data["ExpressionAttributeNames"] = names;
    }
    if (!request.values.empty()) {
        // Each value goes through its JSON text to get from the form `toJson` gives into the
        // ordered type that the body is built of.
        ordered_json values = ordered_json::object();
        for (const auto& [placeholder, value] : request.values)
            values[placeholder] = ordered_json::parse(toJson(value).dump());
        data["ExpressionAttributeValues"] = values;
    }
}

// Starting from an explicit object makes an item without attributes come out as {} instead of
// null.
ordered_json itemJson(const Item& item) {
    ordered_json members = ordered_json::object();
    for (const auto& [name, value] : item) members[name] = ordered_json::parse(toJson(value).dump());
    return members;
}

}  // namespace

std::string_view GetConditionExpression(ConditionExpression condition) {
    switch (condition) {
        case ConditionExpression::Equals: return "=";
        case ConditionExpression::NotEquals: return "!=";
        case ConditionExpression::GreaterThen: return ">";
        case ConditionExpression::GreaterThenOrEquals: return ">=";
        case ConditionExpression::LessThen: return "<";
        case ConditionExpression::LessThenOrEquals: return "<=";
    }
    // Reached only by a number cast to the enum that matches none of its members.
    return "=";
}

// A key listed twice keeps the value of its last term.
PutItemRequest InsertReq(std::string table, const std::vector<proxy::Item>& attributes) {
    PutItemRequest request{std::move(table)};
    for (const proxy::Item& term : attributes) request.item.insert_or_assign(term.Key, valueOf(term));
    return request;
}

// Placeholders are numbered by position, so two conditions on one attribute keep separate values.
// An equality on A and a GreaterThen on B give "A = :v_id0 and B > :v_id1". The attribute names
// stand in the expression as they are, without entries in `names`.
QueryRequest QuaryReq(std::string table, const std::vector<proxy::Item>& conditions, std::string projection,
                      std::string index) {
    QueryRequest request{std::move(table)};
    // Left unset when empty, so that `proxyData` writes no "IndexName" at all; the projection
    // works the same way.
    if (!index.empty()) request.index = std::move(index);
    if (!projection.empty()) request.projection = std::move(projection);
    for (size_t at = 0; at < conditions.size(); ++at) {
        const std::string placeholder = ":v_id" + std::to_string(at);
        request.keyCondition += (at == 0 ? "" : " and ") + conditions[at].Key + " " +
                                std::string(GetConditionExpression(conditions[at].Condition)) + " " + placeholder;
        request.values.insert_or_assign(placeholder, valueOf(conditions[at]));
    }
    return request;
}

// Setting Gold and Level gives "set #Gold = :Gold,#Level = :Level"; adding to Gold gives "add
// #Gold :Gold". The "#" names let an attribute be written even when its name is a reserved word of
// DynamoDB. List at least one attribute, and each just once: a repeat would overwrite the value
// but put its term into the expression twice.
UpdateItemRequest UpdateReq(std::string table, const std::vector<proxy::Item>& key,
                            const std::vector<proxy::Item>& attributes, AWSUpdateType type) {
    UpdateItemRequest request{std::move(table)};
    for (const proxy::Item& term : key) request.key.insert_or_assign(term.Key, valueOf(term));
    std::string terms;
    for (const proxy::Item& term : attributes) {
        request.names.insert_or_assign("#" + term.Key, term.Key);
        request.values.insert_or_assign(":" + term.Key, valueOf(term));
        terms +=
            (terms.empty() ? "" : ",") + ("#" + term.Key) + (type == AWSUpdateType::set ? " = :" : " :") + term.Key;
    }
    request.update = (type == AWSUpdateType::set ? "set " : "add ") + terms;
    return request;
}

// Placeholders are named after the attribute, so give at most one condition for each: two on the
// same key would share one placeholder, and both would compare with the later value.
ScanRequest ScanReq(std::string table, const std::vector<proxy::Item>& conditions) {
    ScanRequest request{std::move(table)};
    std::string filter;
    for (const proxy::Item& term : conditions) {
        filter += (filter.empty() ? "" : " and ") + term.Key + " " +
                  std::string(GetConditionExpression(term.Condition)) + " :" + term.Key;
        request.values.insert_or_assign(":" + term.Key, valueOf(term));
    }
    // Without conditions the filter stays unset and the scan covers the whole table.
    if (!filter.empty()) request.filter = std::move(filter);
    return request;
}

ordered_json proxyData(const PutItemRequest& request) {
    ordered_json data;
    data["TableName"] = request.table;
    data["Item"] = itemJson(request.item);
    // Names and values serve only the condition here, and DynamoDB refuses them in a request that
    // has no expression to use them.
    if (request.condition) {
        data["ConditionExpression"] = *request.condition;
        writeExpressions(data, request, true);
    }
    return data;
}

ordered_json proxyData(const QueryRequest& request) {
    ordered_json data;
    data["TableName"] = request.table;
    if (request.index) data["IndexName"] = *request.index;
    if (request.projection) data["ProjectionExpression"] = *request.projection;
    data["KeyConditionExpression"] = request.keyCondition;
    // One set of names and values serves both the key condition and the filter.
    writeExpressions(data, request, true);
    if (request.filter) data["FilterExpression"] = *request.filter;
    // Ascending order is the service's default, so only a descending query has to say anything.
    if (!request.scanForward) data["ScanIndexForward"] = false;
    return data;
}

ordered_json proxyData(const UpdateItemRequest& request) {
    ordered_json data;
    data["TableName"] = request.table;
    data["Key"] = itemJson(request.key);
    writeExpressions(data, request, true);
    data["UpdateExpression"] = request.update;
    if (request.condition) data["ConditionExpression"] = *request.condition;
    return data;
}

ordered_json proxyData(const ScanRequest& request) {
    ordered_json data;
    data["TableName"] = request.table;
    writeExpressions(data, request, true);
    if (request.filter) data["FilterExpression"] = *request.filter;
    return data;
}

// `kind` decides which field a good reply fills: `ResultString` for writes, `Result` for reads. A
// reply with neither a result nor an error status leaves every text empty, and the table store
// reports that as a fault of its own.
ServerResponce ServerResponceParsing(const WebResult& answer, AWSOperation kind) {
    ServerResponce response;
    response.curruntOperation = kind;
    if (!answer.ok()) {
        // An empty `RequestError` means that there was none, so a failure without a message needs
        // a text here.
        response.RequestError = answer.error.message.empty() ? "no answer" : answer.error.message;
        return response;
    }
    // With exceptions off, a body that is not JSON parses to a discarded value, which is no object
    // and so ends in the next check.
    const ordered_json reply = ordered_json::parse(answer.body, nullptr, false);
    if (!reply.is_object()) {
        response.RequestError = "an answer that could not be read";
        return response;
    }
    const ordered_json* wrapper = wrapperOf(reply);
    if (!wrapper) {
        // An error is looked for only when there is no wrapper; one without a status leaves
        // `ServerError` empty.
        const auto error = reply.find("error");
        if (error != reply.end() && error->is_object() && error->contains("status"))
            response.ServerError = textOf((*error)["status"]);
        return response;
    }
    const auto result = wrapper->find("result");
    if (result == wrapper->end()) return response;
    // A read result that is not an array leaves `Result` unset, which differs from an empty array:
    // that one is a good answer with no rows.
    if (kind == AWSOperation::Update || kind == AWSOperation::Insert)
        response.ResultString = textOf(*result);
    else if (result->is_array())
        response.Result = *result;
    return response;
}

// An attribute such as {"Gold": {"N": "120"}} becomes the number 120, and {"N": 120} gives the
// same, since `textOf` turns both into "120" first. Types other than maps and numbers are kept as
// text.
std::vector<Item> ConvertPHPtoAWS(const ordered_json& result) {
    std::vector<Item> rows;
    if (!result.is_array()) return rows;
    for (const ordered_json& element : result) {
        if (!element.is_object()) continue;
        Item row;
        for (const auto& [name, typed] : element.items()) {
            // The check for an empty object also protects the step back from `end()` below, which
            // needs at least one member.
            if (!typed.is_object() || typed.empty()) continue;
            // With several members the last one read wins.
            const auto last = std::prev(typed.end());
            // A map, as what a balance includes is kept, keeps its members and their types.
            if (last.key() == "M")
                if (auto map = valueFromJson(nlohmann::json{{"M", nlohmann::json::parse(last.value().dump())}})) {
                    // A map that cannot be read does not get here and is kept as its JSON text
                    // instead.
                    row.insert_or_assign(name, std::move(*map));
                    continue;
                }
            const std::string text = textOf(last.value());
            if (last.key() == "N")
                if (auto number = AttributeValue::number(text)) {
                    row.insert_or_assign(name, *number);
                    continue;
                }
            row.insert_or_assign(name, text);
        }
        // An object without a usable attribute still counts as a row, an empty one.
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string Md5Sum(std::string_view text) { return engine::cipher::toHex(engine::cipher::md5(text)); }

AwsPhp& AwsPhp::Instance() {
    static engine::PerRun<AwsPhp> instance;
    return *instance;
}

void AwsPhp::SetUpEnvironment(bool /*isLiveEnv*/) { AWSEnvironment = "live"; }

void AwsPhp::send(ProxyOperation operation, const ordered_json& data, AWSOperation kind, Reply<ServerResponce> done) {
    std::string request = requestText(data);
    // The token that this request goes out with is kept, because `renewToken` tells by it whether
    // another request has had it renewed in the meantime.
    std::string token = AWSUserToken;
    webEndpoints().proxy(operation, token, request,
                         [operation, request, token, kind, done = std::move(done)](const WebResult& answer) mutable {
                             ServerResponce response = ServerResponceParsing(answer, kind);
                             if (response.ServerError != expiredToken) return done(std::move(response));
                             // Once: the reply to the second sending is final.
                             Instance().renewToken(
                                 token, [operation, request = std::move(request), kind, done](bool) mutable {
                                     // The renewal's outcome is ignored: after a failed one the
                                     // request still goes out again, and the caller gets the reply
                                     // to that.
                                     Instance().resend(operation, std::move(request), kind, std::move(done));
                                 });
                         });
}

// Every request refused for one token goes again with one renewal of it: one whose token has been renewed since it
// was sent goes at once, and one refused while a renewal is out waits for that renewal, rather than going again with
// the refused token and being refused for good.
// A player who has no id yet is given one with the token, by the new-player call, rather than refused a token for
// no id.
void AwsPhp::renewToken(const std::string& refused, Reply<bool> done) {
    if (AWSUserToken != refused) return done(true);
    if (profile().UniqueId.empty()) return GenerateFirstTimeUniqueId(std::move(done));
    // This has to come before `GetAWSToken`, which answers false at once while a fetch is out.
    if (gettingAWSToken) return tokenWaiters_.push_back(std::move(done));
    GetAWSToken(profile().UniqueId, std::move(done));
}

// The token is read here, at the second sending, so a renewed one is picked up. The reply goes
// straight to the caller without a look at its status, which is what keeps a refused token from
// looping.
void AwsPhp::resend(ProxyOperation operation, std::string request, AWSOperation kind, Reply<ServerResponce> done) {
    webEndpoints().proxy(
        operation, AWSUserToken, std::move(request),
        [kind, done = std::move(done)](const WebResult& answer) { done(ServerResponceParsing(answer, kind)); });
}

// The id comes first because the new-player call brings a token along with it. With both in hand
// the answer is given within this call.
void AwsPhp::setUpAWSCredentials(Reply<bool> done) {
    if (profile().UniqueId.empty()) return GenerateFirstTimeUniqueId(std::move(done));
    if (AWSUserToken.empty()) return GetAWSToken(profile().UniqueId, std::move(done));
    done(true);
}

// One new player at a time: whoever asks while the call is out takes its answer, so that one player never comes away
// with two ids.
void AwsPhp::GenerateFirstTimeUniqueId(Reply<bool> done) {
    // Joining the list before looking at its size makes the first caller see 1 and start the call,
    // while later ones see more and just wait.
    newPlayerWaiters_.push_back(std::move(done));
    if (newPlayerWaiters_.size() > 1) return;
    // A failed time request does not stop the chain: the new-player call goes out with "-1" as its
    // time.
    GetServerTime([](const std::string& serverTime) {
        Instance().GetAWSTokenAndUniqueId(serverTime, [](bool issued) {
            // The list is emptied before anyone is told, so a waiter that asks again starts a new
            // call instead of growing the list being walked.
            for (Reply<bool>& waiter : std::exchange(Instance().newPlayerWaiters_, {})) waiter(issued);
        });
    });
}

void AwsPhp::GetServerTime(Reply<std::string> done) {
    webEndpoints().serverTime(
        [done = std::move(done)](const WebResult& answer) { done(answer.ok() ? answer.body : std::string("-1")); });
}

void AwsPhp::GetAWSTokenAndUniqueId(const std::string& serverTime, Reply<bool> done) {
    webEndpoints().newPlayer(serverTime, webProof(webProofText(), serverTime),
                             [done = std::move(done)](const PlayerTokenResult& answer) {
                                 if (!answer.ok()) return done(false);
                                 if (!answer.token.empty()) Instance().AWSUserToken = answer.token;
                                 // A player who has an id by now keeps it.
                                 if (!answer.identity.empty() && profile().UniqueId.empty())
                                     UpdateUniqueId(answer.identity);
                                 // Success means a token. An id that came without one has been
                                 // taken on all the same, so callers who need the id check the
                                 // profile.
                                 done(!answer.token.empty());
                             });
}

void AwsPhp::GetAWSToken(const std::string& playerId, Reply<bool> done) {
    if (gettingAWSToken) return done(false);
    gettingAWSToken = true;
    webEndpoints().playerToken(playerId, [done = std::move(done)](const PlayerTokenResult& answer) {
        AwsPhp& client = Instance();
        // Cleared before the callbacks run, so that one of them can start a fetch of its own.
        client.gettingAWSToken = false;
        // After a failed fetch the old token stays in place.
        const bool renewed = answer.ok() && !answer.token.empty();
        if (renewed) client.AWSUserToken = answer.token;
        done(renewed);
        for (Reply<bool>& waiter : std::exchange(client.tokenWaiters_, {})) waiter(renewed);
    });
}

void FetchUserCognitoIdForWindows(Reply<bool> done) {
    AwsPhp& client = AwsPhp::Instance();
    // The count goes up before the test, so tries 1 to 3 go ahead and the fourth call only reports
    // whether there is an id. A call made offline uses up a try too.
    if (++client.FetchUserCognitoIdForWindowsCounter > identityTries || !isInternetAvailable())
        return done(!profile().UniqueId.empty());
    client.setUpAWSCredentials([done = std::move(done)](bool) {
        if (!profile().UniqueId.empty()) return done(true);
        // Asks again at once; the counter above is what ends the recursion.
        FetchUserCognitoIdForWindows(done);
    });
}

}  // namespace puffmere
