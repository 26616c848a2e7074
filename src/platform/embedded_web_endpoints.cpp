// The maker's web services, answered in process from the embedded cloud's tables.
#include <fmt/chrono.h>

#include <random>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/storage/cipher.h"
#include "engine/storage/safe_file.h"
#include "platform/attribute_json.h"
#include "platform/embedded_cloud.h"

namespace puffmere {
namespace {

using nlohmann::json;

// Begins the name of the note that ties a token to its player's identity. issueToken writes the
// note and tableRequest looks it up, so both must use the same prefix.
constexpr std::string_view tokenNote = "proxy token ";
// In seconds, as it is added to a Unix time.
constexpr std::int64_t credentialLifetime = 3600;

// Takes the low eight bits of each draw from the device and writes them as two hex digits, so 24
// bytes become a text of 48 characters.
std::string randomHex(size_t bytes) {
    std::random_device device;
    std::string raw;
    for (size_t at = 0; at < bytes; ++at) raw += static_cast<char>(device());
    return engine::cipher::toHex(raw);
}

// The time in UTC down to the second: 86400 gives "1970-01-02 00:00:00".
std::string nowText() { return fmt::format("{:%Y-%m-%d %H:%M:%S}", engine::utcCalendar(engine::Time::unixSeconds())); }

// The note is set before the token is handed out, so the token is known by the time the client can
// send it. Earlier tokens of the same identity are left in place.
std::string issueToken(EmbeddedTables& tables, const std::string& identity) {
    const std::string token = randomHex(24);
    tables.setNote(std::string(tokenNote) + token, identity);
    return token;
}

// The envelope of a success: reply(true) gives {"response":{"result":true}}, while a refusal has
// "error" at the top in place of "response".
std::string reply(const json& result) { return json{{"response", {{"result", result}}}}.dump(); }
std::string refusal(std::string_view status) { return json{{"error", {{"status", status}}}}.dump(); }
// A table's refusal names its fault, as the service does, and says why.
std::string refusal(const CloudError& error) {
    return json{{"error", {{"status", faultName(error.fault)}, {"message", error.message}}}}.dump();
}

// The proxy writes "!=" where the table service writes "<>".
std::string serviceExpression(std::string text) {
    // Both operators have two characters, so the rest of the text keeps its place: "a != :b"
    // becomes "a <> :b". The values themselves travel apart from the expression and are not
    // touched.
    for (size_t at = text.find("!="); at != std::string::npos; at = text.find("!=", at)) text.replace(at, 2, "<>");
    return text;
}

template <class Request>
void readExpressions(const json& data, Request& request) {
    if (data.contains("ExpressionAttributeNames")) request.names = data["ExpressionAttributeNames"].get<Names>();
    if (data.contains("ExpressionAttributeValues")) {
        // The values have the shape of an item, a name with a typed value for each, so the same
        // reader serves for them.
        auto values = itemFromJson(data["ExpressionAttributeValues"]);
        if (!values) throw std::invalid_argument("the values are not attribute values");
        for (auto& [name, value] : *values) request.values.emplace(name, std::move(value));
    }
}

// A field that is absent gives nothing, but one that is there and is not a text throws, which
// tableRequest turns into a refusal.
std::optional<std::string> optionalText(const json& data, std::string_view name) {
    const auto found = data.find(name);
    if (found == data.end()) return std::nullopt;
    return serviceExpression(found->get<std::string>());
}

// Every page, as the proxy hands a whole result over at once.
template <class Request, class Read>
std::string readAll(Request request, Read read) {
    json rows = json::array();
    // The end is told by the missing key and not by an empty page, since a filter can empty a page
    // in the middle. With 1000 small rows and pages of 500, the second page still ends with a key,
    // and a third, empty one closes the loop.
    for (;;) {
        const PageResult page = read(request);
        // A page that fails discards the rows gathered so far: the client gets the whole result or
        // a refusal.
        if (!page.ok()) return refusal(page.error);
        for (const Item& item : page.items) rows.push_back(toJson(item));
        if (!page.lastEvaluatedKey) return reply(rows);
        // The request was taken by value, so moving its start from page to page does not reach the
        // caller's.
        request.exclusiveStartKey = page.lastEvaluatedKey;
    }
}

std::string runProxy(EmbeddedTables& tables, ProxyOperation operation, const json& data) {
    // The at() calls here and below throw when a required field is missing; tableRequest catches
    // that and answers with a refusal.
    const std::string table = data.at("TableName").get<std::string>();
    switch (operation) {
        case ProxyOperation::Scan: {
            ScanRequest request{table};
            request.filter = optionalText(data, "FilterExpression");
            readExpressions(data, request);
            return readAll(request, [&](const ScanRequest& page) { return tables.scan(page); });
        }
        case ProxyOperation::Query: {
            QueryRequest request{table};
            request.index =
                data.contains("IndexName") ? std::optional(data["IndexName"].get<std::string>()) : std::nullopt;
            request.keyCondition = serviceExpression(data.at("KeyConditionExpression").get<std::string>());
            request.projection = optionalText(data, "ProjectionExpression");
            request.filter = optionalText(data, "FilterExpression");
            // Rows come in ascending order of the range key unless the request says otherwise.
            request.scanForward = data.value("ScanIndexForward", true);
            readExpressions(data, request);
            return readAll(request, [&](const QueryRequest& page) { return tables.query(page); });
        }
        case ProxyOperation::Insert: {
            auto item = itemFromJson(data.at("Item"));
            if (!item) return refusal("the item is not one");
            // A put replaces the whole row of the same key, so an insert that must not overwrite
            // has to say so in its condition.
            PutItemRequest request{table, std::move(*item)};
            request.condition = optionalText(data, "ConditionExpression");
            readExpressions(data, request);
            const WriteResult result = tables.putItem(request);
            return result.ok() ? reply(true) : refusal(result.error);
        }
        case ProxyOperation::Update: {
            auto key = itemFromJson(data.at("Key"));
            if (!key) return refusal("the key is not one");
            // The update's text is passed on as it came: it holds assignments and no comparisons,
            // so there is no "!=" to rewrite, unlike in the condition below.
            UpdateItemRequest request{table, std::move(*key), data.at("UpdateExpression").get<std::string>()};
            request.condition = optionalText(data, "ConditionExpression");
            readExpressions(data, request);
            const WriteResult result = tables.updateItem(request);
            return result.ok() ? reply(true) : refusal(result.error);
        }
    }
    // Reached only by a value outside the enumeration, as each case above returns.
    return refusal("unknown request");
}

// Gives the first field of that name, or null. The pointer leads into `fields` and must not
// outlive it.
const std::string* field(const FormFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (key == name) return &value;
    return nullptr;
}

// Empty pieces are dropped, so "5,,7," gives "5" and "7". Spaces are kept as part of a piece.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> parts;
    for (const auto part : std::views::split(text, ',')) {
        std::string piece(part.begin(), part.end());
        if (!piece.empty()) parts.push_back(std::move(piece));
    }
    return parts;
}

// The friends' scores: each friend found by Facebook id in the profiles, and the score of the level from their rows.
std::string friendScores(EmbeddedTables& tables, const FormFields& fields, bool withLevels) {
    const std::string* ids = field(fields, "fbId");
    const std::string* levels = field(fields, "levelno");
    if (!ids || !levels) throw std::invalid_argument("fbId and levelno are needed");
    std::string xml = "<Data>";
    for (const std::string& facebookId : splitList(*ids)) {
        // The friend's profile is looked up through the index on the Facebook id, because the
        // level rows are keyed by the game's own id, which the profile holds.
        const PageResult profiles =
            tables.query({"pf_userprofile", "FB_Id-index", "FB_Id = :id", {}, {}, {}, {{":id", facebookId}}});
        // A friend without a profile is left out of the answer, so the client may get fewer
        // entries than it asked for.
        if (!profiles.ok() || profiles.items.empty()) continue;
        const Item& profile = profiles.items.front();
        const auto lastLevel = profile.find("LastUnlockedLevel");
        for (const std::string& level : splitList(*levels)) {
            // The level number is part of the row's key as a number, so a piece that is not one
            // cannot name a row and is passed over.
            const auto number = AttributeValue::number(level);
            if (!number) continue;
            const GetItemResult row =
                tables.getItem({"pf_leveldata", {{"Unique_Id", profile.at("Unique_Id")}, {"LevelNo", *number}}});
            // Without a row this iterator belongs to no item and must not be compared; the test of
            // row.item comes first below for that reason. A missing row or a missing score is
            // written as 0.
            const auto score = row.item ? row.item->find("LevelScore") : Item::const_iterator();
            xml += fmt::format("<LevelData><userId>{}</userId><LastLevel>{}</LastLevel><score>{}</score>{}</LevelData>",
                               facebookId, lastLevel == profile.end() ? "0" : lastLevel->second.text(),
                               row.item && score != row.item->end() ? score->second.text() : "0",
                               withLevels ? "<level>" + number->text() + "</level>" : "");
        }
    }
    return xml + "</Data>";
}

// What a token request was answered, as the proxy writes it (the token itself left out).
std::string tokenReply(const PlayerTokenResult& result) {
    if (!result.ok()) return refusal(result.error);
    json answer{{"token", "(issued)"}};
    // newPlayer fills in the identity it has made, while playerToken leaves it empty, as the
    // caller already knows it.
    if (!result.identity.empty()) answer["identity"] = result.identity;
    return reply(answer);
}

// "POST api4.php?game=PF UpdateItem pf_userprofile {the request}": the endpoint, the table operation that the proxy
// runs for it and its table, then what was sent.
std::string proxyDescription(ProxyOperation operation, std::string_view request) {
    // Indexed by the operation's numeric value, so the order must match the enumeration's: scan,
    // query, insert, update.
    static constexpr std::array<std::string_view, 4> runs{"Scan", "Query", "PutItem", "UpdateItem"};
    // With exceptions turned off, a malformed request gives a discarded value, which is not an
    // object, and the table stays "?". The description is built outside tableRequest's try, so a
    // throw here would not become a refusal.
    const json parsed = json::parse(request, nullptr, false);
    std::string table = "?";
    if (parsed.is_object() && parsed.contains("data") && parsed["data"].is_object() &&
        parsed["data"].value("TableName", json()).is_string())
        table = parsed["data"]["TableName"].get<std::string>();
    return fmt::format("POST {} {} {} {}", web::proxyPath(operation), runs[static_cast<size_t>(operation)], table,
                       request);
}

}  // namespace

// The hex MD5 of the two texts joined by "|": "abc" and "t1" are hashed as "abc|t1". The time has
// to be the same characters on both sides, not merely the same moment.
std::string webProof(std::string_view proofText, std::string_view serverTime) {
    return engine::cipher::toHex(engine::cipher::md5(std::string(proofText) + "|" + std::string(serverTime)));
}

// The text is made on the first call, so it can be used while other static objects are still being
// set up. The reference lets a caller change the one text that all share.
std::string& webProofText() {
    static std::string text;
    return text;
}

std::string_view web::proxyPath(ProxyOperation operation) {
    switch (operation) {
        case ProxyOperation::Scan: return "api1.php?game=PF";
        case ProxyOperation::Query: return "api2.php?game=PF";
        case ProxyOperation::Insert: return "api3.php?game=PF";
        case ProxyOperation::Update: return "api4.php?game=PF";
    }
    return "";
}

// The clock is read inside the work, so the answer tells the time at which the request is served,
// not the time at which it was made.
void EmbeddedWebEndpoints::serverTime(Reply<WebResult> done) {
    EmbeddedCloud::instance().serve<WebResult>(
        "GET api_t.php", [] { return WebResult{{}, nowText()}; }, std::move(done));
}

// `live` chooses the path in the description; the answer is the same for both.
void EmbeddedWebEndpoints::offerTime(bool live, Reply<WebResult> done) {
    EmbeddedCloud::instance().serve<WebResult>(
        "GET " + std::string(live ? web::liveOfferTimePath : web::testOfferTimePath),
        [] { return WebResult{{}, nowText()}; }, std::move(done));
}

void EmbeddedWebEndpoints::publicAddress(Reply<WebResult> done) {
    auto& cloud = EmbeddedCloud::instance();
    // The address is copied when the request is made, so a later change of the cloud's field does
    // not alter this answer.
    cloud.serve<WebResult>(
        "GET myip", [address = cloud.publicAddress] { return WebResult{{}, address}; }, std::move(done));
}

void EmbeddedWebEndpoints::newPlayer(std::string serverTime, std::string proof, Reply<PlayerTokenResult> done) {
    auto& cloud = EmbeddedCloud::instance();
    // The texts and the proof text are captured by value, so the work does not depend on this
    // call's arguments still being there when it runs.
    cloud.serve<PlayerTokenResult>(
        "POST api_c.php",
        [&cloud, serverTime, proof, check = proofText] {
            PlayerTokenResult result = proxy_answers::newPlayer(cloud.tables(), check, serverTime, proof);
            cloud.noteReply("POST api_c.php", tokenReply(result));
            return result;
        },
        std::move(done));
}

void EmbeddedWebEndpoints::playerToken(std::string playerId, Reply<PlayerTokenResult> done) {
    auto& cloud = EmbeddedCloud::instance();
    cloud.serve<PlayerTokenResult>(
        "POST api_g.php " + playerId,
        [&cloud, playerId] {
            PlayerTokenResult result = proxy_answers::playerToken(cloud.tables(), playerId);
            cloud.noteReply("POST api_g.php " + playerId, tokenReply(result));
            return result;
        },
        std::move(done));
}

void EmbeddedWebEndpoints::credentials(std::string serverTime, std::string proof, Reply<CredentialsResult> done) {
    EmbeddedCloud::instance().serve<CredentialsResult>(
        "POST api_token.php",
        [serverTime, proof, check = proofText] {
            if (!check.empty() && proof != webProof(check, serverTime))
                return CredentialsResult{{CloudFault::Refused, "the proof does not hold"}};
            // The three texts have 21, 40 and 64 characters, as each random byte gives two digits.
            // The last value is a moment and not a duration: issued at 1000, the credentials end
            // at 4600.
            return CredentialsResult{{},
                                     {"LOCAL" + randomHex(8), randomHex(20), randomHex(32)},
                                     engine::Time::unixSeconds() + credentialLifetime};
        },
        std::move(done));
}

void EmbeddedWebEndpoints::proxy(ProxyOperation operation, std::string token, std::string request,
                                 Reply<WebResult> done) {
    auto& cloud = EmbeddedCloud::instance();
    // Made once and used twice, for the request and for the note of its reply, so that the two can
    // be matched.
    std::string description = proxyDescription(operation, request);
    cloud.serve<WebResult>(
        description,
        [&cloud, operation, token, request, description] {
            // A table's refusal travels inside the body, so this result carries no error even
            // then; the caller has to read the body to learn the outcome.
            WebResult result{{}, proxy_answers::tableRequest(cloud.tables(), operation, token, request)};
            cloud.noteReply(description, result.body);
            return result;
        },
        std::move(done));
}

PlayerTokenResult proxy_answers::newPlayer(EmbeddedTables& tables, std::string_view proofText,
                                           std::string_view serverTime, std::string_view proof) {
    if (!proofText.empty() && proof != webProof(proofText, serverTime))
        return PlayerTokenResult{{CloudFault::Refused, "the proof does not hold"}};
    // The identity is made only after the proof has been checked, so a refused request leaves no
    // new player and no token behind.
    const std::string identity = makeEmbeddedIdentity(tables);
    return PlayerTokenResult{{}, issueToken(tables, identity), identity};
}

PlayerTokenResult proxy_answers::playerToken(EmbeddedTables& tables, std::string_view playerId) {
    // A token is issued only for an identity that the tables know, so asking for one does not
    // create a player.
    if (!isEmbeddedIdentity(tables, playerId)) return PlayerTokenResult{{CloudFault::Refused, "no such player"}};
    return PlayerTokenResult{{}, issueToken(tables, std::string(playerId))};
}

std::string proxy_answers::tableRequest(EmbeddedTables& tables, ProxyOperation operation, std::string_view token,
                                        std::string_view request) {
    // An unknown or missing token is refused as the proxy does, so that the client fetches a new one.
    if (token.empty() || !tables.note(std::string(tokenNote) + std::string(token))) return refusal("302");
    // Parsed without exceptions, so a malformed text falls to the check below and gets its own
    // refusal.
    const json parsed = json::parse(request, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("data") || !parsed["data"].is_object())
        return refusal("the request is not one");
    try {
        return runProxy(tables, operation, parsed["data"]);
    } catch (const std::exception& error) {
        return refusal(error.what());
    }
}

void EmbeddedWebEndpoints::friendData(std::string script, FormFields fields, Reply<WebResult> done) {
    auto& cloud = EmbeddedCloud::instance();
    cloud.serve<WebResult>(
        "POST " + std::string(web::friendDataPath) + script,
        [&cloud, script, fields] {
            // The two scripts differ in one thing: the second also writes the level into each
            // entry, so a client asking for several can tell them apart.
            if (script == "level-data-friends.php") return WebResult{{}, friendScores(cloud.tables(), fields, false)};
            if (script == "level-data-friends3.php") return WebResult{{}, friendScores(cloud.tables(), fields, true)};
            // The uploads of the legacy scripts are taken and kept nowhere: the tables hold the same results.
            return WebResult{{}, "<Result>ok</Result>"};
        },
        std::move(done));
}

void EmbeddedWebEndpoints::feedback(FormFields fields, Reply<WebResult> done) {
    json form = json::object();
    // A name that occurs twice keeps its last value.
    for (const auto& [name, value] : fields) form[name] = value;
    // The file's name is fixed when the request is made, from the second and eight random hex
    // digits, so two reviews sent in the same second do not share a file. The work is given the
    // cloud's folder and uses no tables.
    EmbeddedCloud::instance().serveFiles<WebResult>(
        "POST userreview.php",
        [form = form.dump(2), name = fmt::format("{}-{}.json", engine::Time::unixSeconds(), randomHex(4))](
            const std::filesystem::path& cloud) {
            if (!keepCloudFile(cloud / "feedback" / name, form))
                return WebResult{{CloudFault::Service, "it cannot be kept"}};
            return WebResult{{}, "1"};
        },
        std::move(done));
}

// The script marks the player's row of that star tournament as claimed, if the player has one there.
void EmbeddedWebEndpoints::starClaim(bool live, FormFields fields, Reply<WebResult> done) {
    auto& cloud = EmbeddedCloud::instance();
    cloud.serve<WebResult>(
        "POST " + std::string(live ? web::liveStarClaimPath : web::testStarClaimPath),
        [&cloud, fields] {
            // Both pointers lead into the captured copy of the fields, which lasts as long as the
            // work does.
            const std::string* player = field(fields, "uid");
            const std::string* tournament = field(fields, "tournamentid");
            if (!player || !tournament) throw std::invalid_argument("uid and tournamentid are needed");
            // An update creates a missing row, so the condition on the key attribute is what keeps
            // a player who was not in the tournament from being given a claimed row.
            const WriteResult marked =
                cloud.tables().updateItem({.table = "pf_star_tournamentslot",
                                           .key = {{"Unique_Id", *player}, {"Tournament_Id", *tournament}},
                                           .update = "SET isClaim = :claimed",
                                           .condition = "attribute_exists(Unique_Id)",
                                           .values = {{":claimed", 1}}});
            // A failed condition is an ordinary answer here, {"Message":false}, meaning that there
            // was no row to mark. Other faults are passed on as errors.
            if (!marked.ok() && marked.error.fault != CloudFault::ConditionFailed) return WebResult{marked.error};
            return WebResult{{}, json{{"Message", marked.ok()}}.dump()};
        },
        std::move(done));
}

WebEndpoints& webEndpoints() { return WebEndpointsPort::get(); }

}  // namespace puffmere
