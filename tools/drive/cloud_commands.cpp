// Seeing and steering the cloud: its rows and objects, its faults and delays, and what the game sent to it.
#include <random>

#include "backend/coins/coins.h"
#include "backend/data_base_manager.h"
#include "backend/records/profile_sync.h"
#include "drive/cloud_ask.h"
#include "drive/commands.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "platform/attribute_json.h"
#include "platform/cloud_seed.h"
#include "platform/cloud_settings.h"
#include "platform/embedded_cloud.h"
#include "platform/local_device.h"
#include "platform/remote_cloud.h"

namespace puffmere::driver {
namespace {

// A value as a person writes it: texts, numbers, flags, lists and objects.
Json plain(const AttributeValue& value) {
    using enum AttributeValue::Type;
    // The plain form says less than the stored one: a set looks like a list, and binary data like
    // a text. What plain has written therefore does not always turn back into the same value
    // through fromPlain.
    switch (value.type()) {
        case String: return value.text();
        case Number: {
            // A whole number is given as an integer. Any other, such as 1.5, is parsed from its
            // text, so that it too appears as a number and not as a string.
            if (const auto whole = value.integer()) return *whole;
            return Json::parse(value.text());
        }
        case Binary: return toJson(value)["B"];
        case Bool: return value.flag();
        case Null: return nullptr;
        case List: {
            Json list = Json::array();
            for (const AttributeValue& element : value.list()) list.push_back(plain(element));
            return list;
        }
        case Map: {
            Json object = Json::object();
            for (const auto& [name, member] : value.map()) object[name] = plain(member);
            return object;
        }
        case StringSet:
        case NumberSet: {
            Json members = Json::array();
            // The members of a number set are written as texts too, so a set of 1 and 2 reads
            // ["1", "2"].
            for (const std::string& member : value.members()) members.push_back(member);
            return members;
        }
    }
    return nullptr;
}

Json plain(const Item& item) {
    Json object = Json::object();
    for (const auto& [name, value] : item) object[name] = plain(value);
    return object;
}

// The way back from plain, which knows only what JSON can tell apart: it makes texts, flags,
// nulls, numbers, lists and maps, but never a set or binary data. A row that needs those must be
// given in the service's own form.
AttributeValue fromPlain(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_null()) return {};
    if (value.is_number()) {
        // The number travels as its JSON text, which the cloud's own number type then accepts or
        // turns down.
        auto number = AttributeValue::number(value.dump());
        if (!number) fail("{} is not a number that the cloud can hold", value.dump());
        return *number;
    }
    if (value.is_array()) {
        AttributeValue::List list;
        for (const Json& element : value) list.push_back(fromPlain(element));
        return list;
    }
    // Only an object is left after the tests above, so it needs none of its own.
    Item map;
    for (const auto& [name, member] : value.items()) map.emplace(name, fromPlain(member));
    return map;
}

// The service's own form ({"Gold": {"N": "10"}}), or the plain one ({"Gold": 10}).
Item rowFromText(const std::string& text) {
    // Told not to throw, the parser gives a discarded value for malformed text. That is no object
    // either, so bad JSON and JSON of another kind end in the same message.
    const Json parsed = Json::parse(text, nullptr, false);
    if (!parsed.is_object()) fail("the row must be a JSON object");
    // The service's form is tried first, because the plain reading would accept it too: {"Gold":
    // {"N": "10"}} would become a map with a member N. A plain row whose every value happens to
    // look like a typed one is thus read as the service's form.
    if (auto item = itemFromJson(parsed)) return *item;
    return fromPlain(parsed).map();
}

// Adds "ATTR=VALUE" to the scan's filter: the attribute holds that text, or that number.
void addCondition(ScanRequest& request, const std::string& condition) {
    // The first equals sign divides the two, so the value may hold more of them: "Link=a=b" asks
    // for the text "a=b" in Link. An empty value is allowed, an empty name is not.
    const size_t equals = condition.find('=');
    if (equals == std::string::npos || equals == 0) fail("the condition must be ATTR=VALUE, not {}", condition);
    const std::string value = condition.substr(equals + 1);
    // The count of names so far numbers the placeholders, so several conditions on one request
    // stay apart: the first uses #a0 and :s0, the second #a1 and :s1. The attribute's name goes
    // through a placeholder as well, since a reserved word could not stand in the filter itself.
    const std::string at = std::to_string(request.names.size());
    request.names["#a" + at] = condition.substr(0, equals);
    request.values[":s" + at] = value;
    std::string test = fmt::format("#a{0} = :s{0}", at);
    // What is typed does not say which type the row holds, so "Gold=10" becomes (#a0 = :s0 OR #a0
    // = :n0), and finds both the text and the number. "Name=Ann" is no number and stays #a0 = :s0.
    // The brackets matter once conditions are joined, because AND binds tighter than OR.
    if (const auto number = AttributeValue::number(value)) {
        request.values[":n" + at] = *number;
        test = fmt::format("(#a{0} = :s{0} OR #a{0} = :n{0})", at);
    }
    request.filter = request.filter ? *request.filter + " AND " + test : test;
}

std::vector<Item> scanAll(ScanRequest request) {
    std::vector<Item> found;
    for (;;) {
        PageResult page = ask<PageResult>([&](auto done) { tableStore().scan(request, done); });
        std::ranges::move(page.items, std::back_inserter(found));
        // The key alone decides whether to go on. A page can hold no matching row and still have
        // others after it, so an empty page must not end the scan.
        if (!page.lastEvaluatedKey || page.lastEvaluatedKey->empty()) break;
        request.exclusiveStartKey = page.lastEvaluatedKey;
    }
    return found;
}

void rows(const Arguments& arguments, Json& answer) {
    ScanRequest request{arguments.word(1)};
    // The whole rest is one condition, so its value may contain spaces; remove reads one word for
    // each condition instead, because a key may have two attributes.
    if (arguments.count() > 2) addCondition(request, arguments.rest(2));
    Json found = Json::array();
    for (const Item& row : scanAll(request)) found.push_back(plain(row));
    answer["rows"] = std::move(found);
}

// Deletes the rows whose key is as given, one ATTR=VALUE for each attribute of the key, the values taking the type
// that the row holds.
void remove(const Arguments& arguments, Json& answer) {
    ScanRequest request{arguments.word(1)};
    std::vector<std::string> keyNames;
    if (arguments.count() < 3) fail("cloud delete takes a table and its key, as ATTR=VALUE for each attribute");
    // Each word serves twice: as a condition that finds the row, and by its name as a part of the
    // key to delete it with.
    for (size_t at = 2; at < arguments.count(); ++at) {
        addCondition(request, arguments.word(at));
        keyNames.push_back(arguments.word(at).substr(0, arguments.word(at).find('=')));
    }
    int deleted = 0;
    // The scan is finished before the first row goes, so the deletions cannot disturb its paging.
    for (const Item& row : scanAll(request)) {
        Item key;
        // The value comes from the row that was found and not from the command, since a key must
        // match in type too: "Level=10" may have found the number 10 or the text "10". The
        // attribute is there, because the filter has just compared it.
        for (const std::string& name : keyNames) key.emplace(name, row.at(name));
        ask<WriteResult>([&](auto done) { tableStore().deleteItem({request.table, std::move(key)}, done); });
        ++deleted;
    }
    answer["deleted"] = deleted;
}

void put(const Arguments& arguments, Json& answer) {
    // Takes either form of row. The put has no condition, unlike the one in seed, so it replaces a
    // row with the same key as a whole, and attributes left out here are gone from it.
    const Item row = rowFromText(arguments.rest(2));
    ask<WriteResult>([&](auto done) { tableStore().putItem({arguments.word(1), row}, done); });
    answer["row"] = plain(row);
}

// As the operators grant coins: added to what the player's row holds already, on a row that exists.
// Added to the grant that waits, or placed as a new one with a mark of its own, from what the row holds as read; read
// again when another writer came between.
void grant(const Arguments& arguments, Json& answer) {
    const int coins = arguments.integer(1);
    if (coins <= 0) fail("a grant is of one coin or more");
    const std::string id = arguments.word(2);
    // Each try reads the row afresh and writes on the condition that grantPlacement sets, so a
    // grant is built on what the row holds and not on an outdated reading. Five tries bound the
    // wait on a row that others keep writing.
    for (int tries = 0; tries < 5; ++tries) {
        const GetItemResult read = ask<GetItemResult>(
            [&](auto done) { tableStore().getItem({"pf_userprofile", {{"Unique_Id", id}}, {}, {}, true}, done); });
        if (!read.item) fail("there is no profile row of {}", id);
        std::optional<int> waiting;
        // Only a whole number from 1 to INT32_MAX counts as a waiting grant. A missing attribute,
        // a 0, a negative or a fraction all leave it empty, and the grant is then placed as if
        // none waited.
        if (const auto held = read.item->find("CoinsToAdd"); held != read.item->end())
            if (const auto whole = held->second.integer(); whole && *whole > 0 && *whole <= INT32_MAX)
                waiting = static_cast<int>(*whole);
        // The second and 64 random bits, written as 16 hex digits, so that two grants placed
        // within one second still differ. Every try makes a new one.
        const std::string mark =
            fmt::format("{}-{:08x}{:08x}", Time::unixSeconds(), std::random_device{}(), std::random_device{}());
        std::string placed;
        if (const auto held = read.item->find("GrantPlaced");
            held != read.item->end() && held->second.is(AttributeValue::Type::String))
            placed = held->second.text();
        const UpdateItemRequest request = coins::grantPlacement(id, waiting, placed, coins, mark);
        // Errors are handed back here instead of failing the command, because the three kinds
        // below need different ends: a failed condition is tried again, a lost answer must not be,
        // and anything else is a plain failure.
        const WriteResult added = ask<WriteResult>([&](auto done) { tableStore().updateItem(request, done); }, false);
        // A failed condition means that nothing was written, so reading and trying again cannot
        // pay twice.
        if (added.error.fault == CloudFault::ConditionFailed) continue;
        // An answer lost on its way back leaves a grant that may stand in the row, and may be paid already: placing
        // it again could pay it twice.
        if (added.error.answerLost)
            fail(
                "the grant's outcome is unknown: it was sent, but its answer was lost ({}); read the row before "
                "placing it again",
                added.error.message);
        if (added.error) fail("the grant cannot be placed: {}", added.error.message);
        answer["CoinsToAdd"] = added.attributes ? plain(added.attributes->at("CoinsToAdd")) : Json();
        return;
    }
    // Reached only when all five tries met a failed condition; every other outcome has returned or
    // failed inside the loop.
    fail("the row of {} kept changing while the grant was placed", id);
}

// The balance saved as the purchase rewards save it once the store has paid, a step that no road of the game takes:
// the answer it hears, or none when nothing answers within 20 s (offline, the sync off, no consent).
void saveBalance(Json& answer) {
    bootOnce();
    // Shared with the callback, because the answer may come after the wait below has given up and
    // this function has returned. A plain local would then be written to after its end.
    auto status = std::make_shared<std::optional<RequestStatus>>();
    DataBaseManager::Instance().UpdateUserCoins([status](RequestStatus answered) { *status = answered; });
    // 200 slices of 0.1 s make the 20 s, and the loop ends with the first slice that brings an
    // answer.
    for (int slice = 0; slice < 200 && !*status; ++slice) Application::run(0.1f);
    // Null means that no answer came in time, which is not the same as "Exception", an answer
    // other than success.
    answer["status"] = !*status ? Json() : **status == RequestStatus::Success ? "Success" : "Exception";
}

void objects(const Arguments& arguments, Json& answer) {
    // Everything after the bucket is the prefix; without one the whole bucket is listed.
    ListObjectsRequest request{arguments.word(1), arguments.count() > 2 ? arguments.rest(2) : ""};
    Json found = Json::array();
    for (;;) {
        const ListObjectsResult page =
            ask<ListObjectsResult>([&](auto done) { objectStore().listObjects(request, done); });
        for (const ObjectSummary& object : page.objects) found.push_back({{"key", object.key}, {"size", object.size}});
        // The listing comes in pages. Each token asks for the page after it, and a page without a
        // token is the last.
        if (!page.nextContinuationToken) break;
        request.continuationToken = page.nextContinuationToken;
    }
    answer["objects"] = std::move(found);
}

void upload(const Arguments& arguments, Json& answer) {
    // The path stands last and takes the rest of the words, after the bucket and the object's key.
    const auto bytes = engine::readFile(arguments.rest(3));
    if (!bytes) fail("{} cannot be read", arguments.rest(3));
    ask<PutObjectResult>(
        [&](auto done) { objectStore().putObject(arguments.word(1), arguments.word(2), *bytes, done); });
    answer["size"] = bytes->size();
}

// Makes the tables and buckets of the live-operations file on the cloud in use, and puts its rows where they are
// missing: how a remote cloud is made ready for the game.
void seed(Json& answer) {
    const auto text = engine::readFile(engine::shippedContentFolder() / "data/live_operations.json");
    if (!text) fail("the live-operations file cannot be read");
    const Json file = Json::parse(*text);
    Json made = Json::array(), rowsPut = Json::object();
    for (const Json& table : file.value("tables", Json::array())) {
        const TableSchema schema = schemaFromSeed(table);
        // A table that exists already is no failure here, so the command can be run again on a
        // cloud that is partly or wholly ready. Only the tables made by this run are listed in the
        // answer.
        const auto created = ask<CreateTableResult>([&](auto done) { tableStore().createTable(schema, done); }, false);
        if (created.error && created.error.fault != CloudFault::TableExists)
            fail("{} cannot be made: {}", schema.name, created.error.message);
        if (!created.error) made.push_back(schema.name);
    }
    for (const Json& bucket : file.value("buckets", Json::array())) {
        const auto created = ask<PutObjectResult>(
            [&](auto done) { objectStore().createBucket(bucket.get<std::string>(), done); }, false);
        // A bucket that exists already reports the same fault as a table does, and is passed over
        // in the same way.
        if (created.error && created.error.fault != CloudFault::TableExists)
            fail("{} cannot be made: {}", bucket.get<std::string>(), created.error.message);
    }
    // Read once, so that all the rows are filled from the same moment, however long the requests
    // take.
    const std::int64_t now = Time::unixSeconds();
    const Json rowsByTable = file.value("rows", Json::object());
    for (const auto& [table, rows] : rowsByTable.items()) {
        int count = 0;
        // A copy, because the texts are filled in place and the file's own rows should keep their
        // patterns. Only texts directly in the row are filled; one inside a list or a map stays as
        // written.
        for (Json row : rows) {
            for (auto& [name, value] : row.items())
                if (value.contains("S")) value["S"] = fillSeedText(value["S"].get<std::string>(), now);
            auto item = itemFromJson(row);
            if (!item) fail("the live-operations file has a row that is not one");
            // The table's entry in the file gives the name of its hash key, which the condition
            // below needs. Rows for a table that the file does not describe are refused.
            const auto schema = std::ranges::find_if(file["tables"], [&](const Json& t) { return t["name"] == table; });
            if (schema == file["tables"].end()) fail("the live-operations file has rows for a table it lacks");
            const std::string key = schemaFromSeed(*schema).hash.name;
            const auto put = ask<WriteResult>(
                [&](auto done) {
                    // The condition looks at the row with the same key: if there is one, it has
                    // that attribute and the put is turned down. Rows that a live cloud has
                    // changed since are thus left as they are.
                    tableStore().putItem({table, *item, "attribute_not_exists(#key)", {{"#key", key}}}, done);
                },
                false);
            if (put.error && put.error.fault != CloudFault::ConditionFailed)
                fail("a row cannot be put: {}", put.error.message);
            // Adds 1 for a row that was put and 0 for one that was there: of five rows with two
            // present, the answer counts 3.
            count += put.ok();
        }
        rowsPut[table] = count;
    }
    int objectsPut = 0;
    // Objects have no such condition. They are stored again on every run, over what the bucket
    // holds under that key, and all of them are counted.
    for (const SeedObject& object : seedObjects(file, engine::shippedContentFolder() / "data")) {
        const auto bytes = engine::readFile(object.file);
        if (!bytes) fail("{} cannot be read", object.file.string());
        const auto put = ask<PutObjectResult>(
            [&](auto done) { objectStore().putObject(object.bucket, object.key, *bytes, done); }, false);
        if (put.error) fail("{} cannot be stored: {}", object.key, put.error.message);
        ++objectsPut;
    }
    // The answer is written at the very end, so a run that fails halfway names nothing, though
    // what it made stays in the cloud. The next run passes over those tables, buckets and rows and
    // goes on with the rest.
    answer["tablesMade"] = std::move(made);
    answer["rowsPut"] = std::move(rowsPut);
    answer["objectsPut"] = objectsPut;
}

void cloud(const Arguments& arguments, Json& answer) {
    const std::string verb = arguments.word(0);
    EmbeddedCloud& embedded = EmbeddedCloud::instance();
    // The verbs down to delete work on whichever cloud is in use. Of those below, fail, lose,
    // damage and delay set up the embedded cloud alone, and change nothing about how a remote one
    // answers.
    if (verb == "rows") return rows(arguments, answer);
    if (verb == "put") return put(arguments, answer);
    if (verb == "grant") return grant(arguments, answer);
    if (verb == "balance") return saveBalance(answer);
    if (verb == "objects") return objects(arguments, answer);
    if (verb == "upload") return upload(arguments, answer);
    if (verb == "seed") return seed(answer);
    if (verb == "delete") return remove(arguments, answer);
    if (verb == "fail") {
        const int count = arguments.integer(1);
        if (count < 0) fail("the count must not be negative");
        // "fail 0" by itself clears the faults, and "fail 3" is for the next three requests of
        // whatever kind. Further words narrow the count to what they name, and a 0 together with
        // them goes to failNextOf, not to failNothing.
        if (arguments.count() == 2 && count == 0)
            embedded.failNothing();
        else if (arguments.count() == 2)
            embedded.failNext = count;
        else
            embedded.failNextOf(count, arguments.word(2), arguments.count() > 3 ? arguments.word(3) : "");
        return;
    }
    if (verb == "failing") {
        answer["failing"] = embedded.failNext;
        return;
    }
    if (verb == "lose") {
        const int count = arguments.integer(1);
        if (count < 0) fail("the count must not be negative");
        embedded.loseAnswersOf(count, arguments.word(2), arguments.count() > 3 ? arguments.word(3) : "");
        return;
    }
    if (verb == "damage") {
        embedded.damageNextOf(arguments.word(1), arguments.count() > 2 ? arguments.word(2) : "");
        return;
    }
    // The rest of the words is stored as it is given, without a check of its form.
    if (verb == "address") {
        embedded.publicAddress = arguments.rest(1);
        answer["address"] = embedded.publicAddress;
        return;
    }
    if (verb == "identity") {
        const std::string id = arguments.word(1);
        if (arguments.count() > 2) fail("an identity id is one word");
        setNextEmbeddedIdentity(embedded.tables(), id);
        answer["identity"] = id;
        return;
    }
    if (verb == "road") {
        const std::string road = arguments.word(1);
        if (road != "direct" && road != "proxy") fail("the road is direct or proxy, not {}", road);
        // Only the two words get this far, so whatever is not "proxy" is "direct".
        setRecordsByProxy(road == "proxy");
        answer["road"] = road;
        return;
    }
    if (verb == "delay") {
        embedded.latency = arguments.number(1);
        if (embedded.latency < 0) fail("the delay must not be negative");
        return;
    }
    if (verb == "requests") {
        // Only the latest of each are kept; how many older ones made room for them is said, when any did.
        size_t droppedHere = 0, droppedThere = 0, droppedReplies = 0;
        // Taking empties the record, so each call tells what was sent since the one before. The
        // embedded cloud's requests come first and the remote ones after them, so the list is not
        // in the order of sending when both were used.
        Json sent = embedded.takeRequests(&droppedHere);
        for (std::string& line : takeRemoteRequests(&droppedThere)) sent.push_back(std::move(line));
        answer["requests"] = std::move(sent);
        // The name is left out when nothing was dropped, and the two clouds' counts are added up.
        // Replies are counted apart, and are taken from the embedded cloud only.
        if (droppedHere + droppedThere > 0) answer["dropped"] = droppedHere + droppedThere;
        answer["replies"] = Json::array();
        for (auto& [request, reply] : embedded.takeReplies(&droppedReplies))
            answer["replies"].push_back({{"request", std::move(request)}, {"reply", std::move(reply)}});
        if (droppedReplies > 0) answer["droppedReplies"] = droppedReplies;
        return;
    }
    // Every known verb has returned by now, so only an unknown one gets here. A new verb has to be
    // added to this list by hand.
    fail(
        "cloud knows rows, put, grant, balance, delete, objects, upload, seed, fail, failing, lose, damage, delay, "
        "requests, "
        "address, "
        "identity and road, not {}",
        verb);
}

void online(const Arguments& arguments, Json& answer) {
    const std::string state = arguments.word(0);
    if (state != "on" && state != "off") fail("online takes on or off");
    DevicePort::local().reachable = state == "on";
    // Read back from the device's port instead of repeated from the word, so the answer shows the
    // state that now holds.
    answer["online"] = DevicePort::local().reachable;
}

const Commands commands{
    {"cloud", cloud, false},
    {"online", online, false},
};

}  // namespace
}  // namespace puffmere::driver
