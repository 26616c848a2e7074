// The client of the maker's table proxy: scripts that run table requests on the game's behalf. A request is a JSON
// description of the table operation, sent with a bearer token that the proxy itself issued; for a player without an
// id the proxy issues the id too. The table store over it (proxy_table_store.h) lets every cloud operation of the game
// run through the proxy unchanged.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/cloud_answer.h"
#include "platform/table_store.h"
#include "platform/web_endpoints.h"

namespace puffmere {

enum class AWSOperation { Update = 0, Insert = 1, Scan = 2, Quary = 3 };
enum class AWSUpdateType { set = 0, add = 1 };
enum class ConditionExpression {
    Equals = 0,
    NotEquals = 1,
    GreaterThen = 2,
    GreaterThenOrEquals = 3,
    LessThen = 4,
    LessThenOrEquals = 5,
};

// The operator of a comparison as the proxy writes it: "=", "!=", ">", ">=", "<", "<=".
std::string_view GetConditionExpression(ConditionExpression condition);

namespace proxy {

// One term of a proxy request: a key attribute, an attribute to write, or a condition.
struct Item {
    std::string Key;
    // Numbers as decimal text.
    std::string Val;
    // "S" or "N".
    std::string Type = "S";
    ConditionExpression Condition = ConditionExpression::Equals;
};

}  // namespace proxy

// The four table requests, as the builders make them: in the table service's own terms, so that the proxy table
// store sends them and everything else alike.
PutItemRequest InsertReq(std::string table, const std::vector<proxy::Item>& attributes);
QueryRequest QuaryReq(std::string table, const std::vector<proxy::Item>& conditions, std::string projection = {},
                      std::string index = {});
UpdateItemRequest UpdateReq(std::string table, const std::vector<proxy::Item>& key,
                            const std::vector<proxy::Item>& attributes, AWSUpdateType type);
ScanRequest ScanReq(std::string table, const std::vector<proxy::Item>& conditions = {});

// The "data" of a proxy request: the table request's members in the proxy's order. Members that the builders never
// write (a condition, names in a query, the order of a query) are written only when the request has them.
nlohmann::ordered_json proxyData(const PutItemRequest& request);
nlohmann::ordered_json proxyData(const QueryRequest& request);
nlohmann::ordered_json proxyData(const UpdateItemRequest& request);
nlohmann::ordered_json proxyData(const ScanRequest& request);

// A proxy reply, read.
struct ServerResponce {
    // The rows of a scan or query reply, when it had them.
    std::optional<nlohmann::ordered_json> Result;
    // The text of a write reply's result: "True" for a success.
    std::string ResultString;
    // No answer, or one that could not be read.
    std::string RequestError;
    // The status of the reply's error: "302" for a token that is no longer good.
    std::string ServerError;
    AWSOperation curruntOperation = AWSOperation::Scan;
};

ServerResponce ServerResponceParsing(const WebResult& answer, AWSOperation kind);

// The reply's rows as table rows. A number stays a number; a member that is not a row, or an attribute that is not a
// typed value, is left out, so that one garbled row costs only itself.
std::vector<Item> ConvertPHPtoAWS(const nlohmann::ordered_json& result);

class AwsPhp {
public:
    // Sent with every table request as "env".
    std::string AWSEnvironment = "local";
    std::string GameName = "PF";
    // The bearer token that the proxy issued; empty until the first token fetch.
    std::string AWSUserToken;
    bool gettingAWSToken = false;
    // Tries of the proxy's identity fetch in this run.
    int FetchUserCognitoIdForWindowsCounter = 0;

    static AwsPhp& Instance();

    // The live environment, for the rest of the run.
    void SetUpEnvironment(bool isLiveEnv);

    // Sends one table request; a reply saying that the token is no longer good fetches a new one and sends the same
    // request once more. The reply is read as `kind`.
    void send(ProxyOperation operation, const nlohmann::ordered_json& data, AWSOperation kind,
              Reply<ServerResponce> done);

    // Makes sure that the player has an id and a token.
    void setUpAWSCredentials(Reply<bool> done);
    // The server's time, then an id and a token for a new player.
    void GenerateFirstTimeUniqueId(Reply<bool> done);
    // The server's time as text, or "-1".
    void GetServerTime(Reply<std::string> done);
    // A token for a known player. While one fetch is out, another ends at once.
    void GetAWSToken(const std::string& playerId, Reply<bool> done);
    void GetAWSTokenAndUniqueId(const std::string& serverTime, Reply<bool> done);

private:
    void renewToken(const std::string& refused, Reply<bool> done);
    void resend(ProxyOperation operation, std::string request, AWSOperation kind, Reply<ServerResponce> done);

    // Refused requests waiting for the token fetch that is out.
    std::vector<Reply<bool>> tokenWaiters_;
    // Those waiting for the new-player call that is out.
    std::vector<Reply<bool>> newPlayerWaiters_;
};

// The player's id over the proxy: tried at most three times in a run, counting every caller's tries. True when there
// is an id afterwards.
void FetchUserCognitoIdForWindows(Reply<bool> done);
inline Answer<bool> proxyIdentity() {
    return Answer<bool>([](Reply<bool> done) { FetchUserCognitoIdForWindows(done); });
}

// The MD5 of the text's bytes, as 32 lowercase hexadecimal digits.
std::string Md5Sum(std::string_view text);

}  // namespace puffmere
