/*
 * Speaks the table service's JSON protocol: an operation builds a JSON body, sends it to the
 * endpoint with its name in a header, and reads the answer into a result. The exchange helper
 * serves answers that are read in one go, while exchangePage hands the pages of queries and scans
 * to TablePageReader, which reads a slice of rows a frame. Table names get the store's prefix on
 * the way out and lose it again in unprocessed writes. A new table is reported as created only
 * after awaitActive has seen it and its indexes active.
 */
#include "platform/remote_cloud.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/routine/calls.h"
#include "platform/attribute_json.h"
#include "platform/remote_requests.h"

namespace puffmere {
namespace {

using nlohmann::json;
using namespace remote;

// 240 pauses of half a second make a wait of about two minutes, besides the time that the requests
// take.
constexpr int tableActivationChecks = 240;
constexpr float tableActivationPause = 0.5f;

// The request body's expression members, present only when given.
void addExpressions(json& body, const Names& names, const Values& values) {
    if (!names.empty()) body["ExpressionAttributeNames"] = names;
    if (!values.empty()) {
        json encoded = json::object();
        for (const auto& [name, value] : values) encoded[name] = toJson(value);
        body["ExpressionAttributeValues"] = std::move(encoded);
    }
}

std::string returnValuesName(ReturnValues values) {
    switch (values) {
        case ReturnValues::None: return "NONE";
        case ReturnValues::AllOld: return "ALL_OLD";
        case ReturnValues::AllNew: return "ALL_NEW";
        case ReturnValues::UpdatedOld: return "UPDATED_OLD";
        case ReturnValues::UpdatedNew: return "UPDATED_NEW";
    }
    return "NONE";
}

json keySchema(const KeyAttribute& hash, const std::optional<KeyAttribute>& range) {
    // The service wants the hash key first. A key "id" without a range gives
    // [{"AttributeName":"id","KeyType":"HASH"}]; the explicit array keeps a lone key a list of
    // one.
    json schema = json::array({{{"AttributeName", hash.name}, {"KeyType", "HASH"}}});
    if (range) schema.push_back({{"AttributeName", range->name}, {"KeyType", "RANGE"}});
    return schema;
}

// A member that holds an item, read strictly: a garbled one makes the whole answer unreadable.
std::optional<std::optional<Item>> readItem(const json& answer, std::string_view member) {
    // Three outcomes: no outer value for a garbled item, an outer value holding nothing for an
    // absent member, and both for an item. The caller must test the outer one before it reads the
    // inner.
    const auto found = answer.find(member);
    if (found == answer.end()) return std::optional<Item>();
    std::optional<Item> item = itemFromJson(*found);
    if (!item) return std::nullopt;
    return item;
}

template <class Result>
using Reader = std::function<Result(const json&)>;

// An optional<bool> has no place for an error, so there the cause is lost and an empty value
// stands for the failure; other results take the error as their first member.
template <class Result>
Result failed(CloudError error) {
    if constexpr (std::is_same_v<Result, std::optional<bool>>)
        return std::nullopt;
    else
        return Result{std::move(error)};
}

// The table service's operations: one target, a JSON body, a JSON answer.
void send(SignedClient& client, std::string_view operation, const json& body, Http::Done answered) {
    const HttpHeaders headers{{"Content-Type", "application/x-amz-json-1.0"},
                              {"X-Amz-Target", "DynamoDB_20120810." + std::string(operation)}};
    // Invalid UTF-8 in a text would make a plain dump throw. With replace it becomes U+FFFD, so
    // what is sent then differs from what was given.
    std::string text = body.dump(-1, ' ', false, json::error_handler_t::replace);
    // A batch has no TableName at the top of its body, so its line has an empty name and two
    // spaces before the body. The line is written before the text is moved away.
    noteSent(fmt::format("{} {} {}", operation, body.value("TableName", json("")).get<std::string>(), text));
    client.send("POST", join(client.service().endpoint, "/"), headers, std::move(text), std::move(answered));
}

// A failing status gives the service's error, a body that is no JSON object gives unreadable, and
// so does a member that the reader finds missing or mistyped. Even a write whose reader ignores
// the answer needs a JSON object to succeed.
template <class Result>
void exchange(SignedClient& client, std::string_view operation, const json& body, Reply<Result> done,
              Reader<Result> read) {
    send(client, operation, body, [done = std::move(done), read = std::move(read)](const HttpResponse& response) {
        if (!response.ok()) return done(failed<Result>(errorOf(response)));
        const auto answer = parseJson(response.body);
        if (!answer) return done(failed<Result>(unreadable));
        try {
            done(read(*answer));
        } catch (const json::exception&) {
            done(failed<Result>(unreadable));
        }
    });
}

// Reads a slice of the page's rows in this frame and the rest in the frames after it, then answers. The reading
// belongs to the run rather than to the store, which may be replaced while it goes on.
void readRows(std::shared_ptr<remote_answers::TablePageReader> reader, Reply<PageResult> done) {
    // With n rows a frame, a page of 2n rows is done in the second slice and one of 2n + 1 in the
    // third. The shared reader carries the rows and the position from slice to slice.
    if (reader->read(TableStore::rowsPerFrame)) return done(std::move(reader->page()));
    engine::scheduleCall({engine::thisRun()->life(), nullptr,
                          [reader, done = std::move(done)]() mutable { readRows(std::move(reader), std::move(done)); },
                          "page rows", engine::Clock::Real},
                         0);
}

// A query's or a scan's page, whose rows may be thousands.
void exchangePage(SignedClient& client, std::string_view operation, const json& body, Reply<PageResult> done) {
    send(client, operation, body, [done = std::move(done)](const HttpResponse& response) mutable {
        if (!response.ok()) return done(PageResult{errorOf(response)});
        readRows(std::make_shared<remote_answers::TablePageReader>(response.body), std::move(done));
    });
}

// Called by TablePageReader, this sees an emptied Items list, unless the rows could not be found
// one by one; then it reads them all in one go.
PageResult readPage(const json& answer) {
    PageResult page;
    const auto rows = answer.find("Items");
    // Both arms give a value, so the loop walks a copy that lives until the loop ends. No Items at
    // all means no rows.
    for (const json& row : rows == answer.end() ? json::array() : *rows) {
        auto item = itemFromJson(row);
        if (!item) return PageResult{unreadable};
        page.items.push_back(std::move(*item));
    }
    // An absent key marks the last page. A garbled one must fail the page, or the caller would
    // stop early as if there were no more.
    const auto last = readItem(answer, "LastEvaluatedKey");
    if (!last) return PageResult{unreadable};
    page.lastEvaluatedKey = *last;
    page.scannedCount = answer.value("ScannedCount", 0);
    return page;
}

// The writes that the service handed back, under the tables' own names.
BatchWriteResult readUnprocessed(const json& answer, std::string_view prefix) {
    BatchWriteResult result;
    // Kept in a local: the members walked below belong to it.
    const json handedBack = answer.value("UnprocessedItems", json::object());
    for (const auto& [table, requests] : handedBack.items()) {
        // With the prefix "pf_", "pf_userprofile" becomes "userprofile"; a name without the prefix
        // stays as it is.
        const std::string name = table.starts_with(prefix) ? table.substr(prefix.size()) : table;
        for (const json& request : requests) {
            WriteRequest write;
            // The contains test goes first, since [] on a const object requires the member to
            // exist. A missing inner member makes at throw, which the callers' catch turns into
            // unreadable.
            if (request.contains("PutRequest")) write.put = itemFromJson(request["PutRequest"].at("Item"));
            if (request.contains("DeleteRequest")) write.deleteKey = itemFromJson(request["DeleteRequest"].at("Key"));
            // A write that cannot be read fails the whole answer: dropped silently, it would look
            // as if it had been done.
            if (!write.put && !write.deleteKey) return BatchWriteResult{unreadable};
            result.unprocessed[name].push_back(std::move(write));
        }
    }
    return result;
}

template <class Result, class Read>
Result readJsonAnswer(std::string_view body, Read read) {
    const auto answer = parseJson(body);
    if (!answer) return Result{unreadable};
    try {
        return read(*answer);
    } catch (const json::exception&) {
        return Result{unreadable};
    }
}

json pageBody(const std::string& table, const std::optional<std::string>& index,
              const std::optional<std::string>& filter, const std::optional<std::string>& projection,
              const Names& names, const Values& values, const std::optional<int>& limit,
              const std::optional<Item>& start, bool consistentRead) {
    json body{{"TableName", table}};
    if (index) body["IndexName"] = *index;
    if (filter) body["FilterExpression"] = *filter;
    if (projection) body["ProjectionExpression"] = *projection;
    if (limit) body["Limit"] = *limit;
    if (start) body["ExclusiveStartKey"] = toJson(*start);
    if (consistentRead) body["ConsistentRead"] = true;
    addExpressions(body, names, values);
    return body;
}

}  // namespace

PageResult remote_answers::tablePage(std::string_view body) {
    TablePageReader reader{std::string(body)};
    reader.read(std::numeric_limits<size_t>::max());
    return std::move(reader.page());
}

remote_answers::TablePageReader::TablePageReader(std::string body) : body_(std::move(body)) { findRows(); }

size_t remote_answers::TablePageReader::skipSpace(size_t at) const {
    while (at < body_.size() && (body_[at] == ' ' || body_[at] == '\t' || body_[at] == '\n' || body_[at] == '\r')) ++at;
    return at;
}

// Finds the end by quotes and brackets alone. In {"S":"}"} the depth is 1 from the first
// character, the brace inside the text is passed over, and the last one brings it back to 0, so
// the end is 9. Mismatched kinds of brackets are not noticed here but left to the parsing that
// follows.
size_t remote_answers::TablePageReader::valueEnd(size_t at) const {
    constexpr size_t none = std::string::npos;
    if (at >= body_.size()) return none;
    if (body_[at] != '"' && body_[at] != '{' && body_[at] != '[') {
        const size_t end = body_.find_first_of(",]} \t\n\r", at);
        // A number or word ends at the next delimiter: in {"a":12,"b":1} the value at 5 ends at 7.
        // A delimiter right at the start means that there is no value, and without any the value
        // runs to the end of the body.
        return end == at ? none : end == none ? body_.size() : end;
    }
    int depth = 0;
    for (size_t position = at; position < body_.size(); ++position) {
        const char c = body_[position];
        if (c == '"') {
            // A text ends at the first quote that no backslash escapes.
            for (++position; position < body_.size() && body_[position] != '"'; ++position)
                if (body_[position] == '\\') ++position;
            if (position >= body_.size()) return none;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
        if (depth == 0) return position + 1;
    }
    return none;
}

// The answer's members are passed over up to its rows, which are read one by one; the rest of it is read whole at the
// end. An answer whose rows cannot be found so is read whole.
void remote_answers::TablePageReader::findRows() {
    // A return before the rows are found leaves rowsBegin_ at npos, the sign for finish to parse
    // the body whole. No row has been read by then, so none is counted twice.
    size_t at = skipSpace(0);
    if (at >= body_.size() || body_[at] != '{') return;
    for (at = skipSpace(at + 1); at < body_.size() && body_[at] == '"';) {
        const size_t nameEnd = valueEnd(at);
        if (nameEnd == std::string::npos) return;
        // The name without its quotes: for "Items" at 1, nameEnd is 8 and the length 8 - 1 - 2 =
        // 5. It is compared as raw text, so a name written with escapes does not match.
        const std::string_view name = std::string_view(body_).substr(at + 1, nameEnd - at - 2);
        at = skipSpace(nameEnd);
        if (at >= body_.size() || body_[at] != ':') return;
        at = skipSpace(at + 1);
        if (name == "Items" && at < body_.size() && body_[at] == '[') {
            rowsBegin_ = at;
            next_ = at + 1;
            return;
        }
        at = valueEnd(at);
        if (at == std::string::npos) return;
        at = skipSpace(at);
        if (at >= body_.size() || body_[at] != ',') return;
        at = skipSpace(at + 1);
    }
}

std::optional<std::string_view> remote_answers::TablePageReader::nextRow() {
    // The position is unset both when the rows are over and when they were never found; either way
    // read goes on to finish.
    if (next_ == std::string::npos) return std::string_view();
    const size_t at = skipSpace(next_);
    // Only at its start may the list end: a comma is followed by a row.
    if (next_ == rowsBegin_ + 1 && at < body_.size() && body_[at] == ']') {
        rowsEnd_ = at + 1;
        next_ = std::string::npos;
        return std::string_view();
    }
    // After a trailing comma valueEnd meets the ']' and finds no value, so such a list is
    // unreadable.
    const size_t end = valueEnd(at);
    if (end == std::string::npos) return std::nullopt;
    const size_t after = skipSpace(end);
    if (after >= body_.size() || (body_[after] != ',' && body_[after] != ']')) return std::nullopt;
    if (body_[after] == ']') {
        rowsEnd_ = after + 1;
        next_ = std::string::npos;
    } else {
        next_ = after + 1;
    }
    return std::string_view(body_).substr(at, end - at);
}

bool remote_answers::TablePageReader::read(size_t rows) {
    if (done_) return true;
    for (size_t count = 0; count < rows; ++count) {
        const std::optional<std::string_view> row = nextRow();
        if (!row) {
            page_ = PageResult{unreadable};
            return done_ = true;
        }
        if (row->empty()) return finish();
        // The plain reader is tried first, and a row that it declines gets the full parser, so the
        // page fails only when both give no item. The parser is told not to throw and gives a
        // discarded value instead.
        std::optional<Item> item = plainItemFromJsonText(*row);
        if (!item) {
            const json parsed = json::parse(*row, nullptr, false);
            if (!parsed.is_discarded()) item = itemFromJson(parsed);
        }
        if (!item) {
            page_ = PageResult{unreadable};
            return done_ = true;
        }
        page_.items.push_back(std::move(*item));
    }
    // The page may hold no more rows: then it is whole now, rather than after another frame.
    if (next_ == std::string::npos) return finish();
    return false;
}

bool remote_answers::TablePageReader::finish() {
    done_ = true;
    // {"Items":[r1,r2],"ScannedCount":2} leaves {"Items":[],"ScannedCount":2}. Parsing that checks
    // the bytes around the rows and yields the last key and the count without going through the
    // rows again.
    const std::string rest =
        rowsBegin_ == std::string::npos ? body_ : body_.substr(0, rowsBegin_) + "[]" + body_.substr(rowsEnd_);
    PageResult tail = readJsonAnswer<PageResult>(rest, readPage);
    // With a single Items member one of the two lists is empty: page_'s when the body was read
    // whole, tail's when the rows were cut out. If the tail fails, its error replaces the rows
    // already read.
    if (tail.ok())
        tail.items.insert(tail.items.begin(), std::make_move_iterator(page_.items.begin()),
                          std::make_move_iterator(page_.items.end()));
    page_ = std::move(tail);
    return true;
}

BatchWriteResult remote_answers::unprocessedWrites(std::string_view body, std::string_view tablePrefix) {
    return readJsonAnswer<BatchWriteResult>(body,
                                            [&](const json& answer) { return readUnprocessed(answer, tablePrefix); });
}

RemoteTableStore::RemoteTableStore(Http& http, std::shared_ptr<CredentialSource> credentials, ServiceSettings service,
                                   std::string tablePrefix)
    : client_(http, std::move(credentials), std::move(service), "dynamodb"), prefix_(std::move(tablePrefix)) {}

void RemoteTableStore::createTable(TableSchema schema, Reply<CreateTableResult> done) {
    json definitions = json::array();
    // The service wants each attribute defined once, though several keys may use it: a table keyed
    // by id and time with an index on owner and time defines id, time and owner. The type given
    // first stands.
    std::set<std::string> defined;
    const auto define = [&](const KeyAttribute& key) {
        if (defined.insert(key.name).second)
            definitions.push_back({{"AttributeName", key.name}, {"AttributeType", std::string(typeName(key.type))}});
    };
    define(schema.hash);
    if (schema.range) define(*schema.range);
    json body{{"TableName", prefix_ + schema.name},
              {"KeySchema", keySchema(schema.hash, schema.range)},
              {"BillingMode", "PAY_PER_REQUEST"}};
    if (!schema.indexes.empty()) {
        json indexes = json::array();
        for (const IndexSchema& index : schema.indexes) {
            define(index.hash);
            if (index.range) define(*index.range);
            indexes.push_back({{"IndexName", index.name},
                               {"KeySchema", keySchema(index.hash, index.range)},
                               {"Projection", {{"ProjectionType", "ALL"}}}});
        }
        body["GlobalSecondaryIndexes"] = std::move(indexes);
    }
    body["AttributeDefinitions"] = std::move(definitions);
    const std::string name = prefix_ + schema.name;
    exchange<CreateTableResult>(
        client_, "CreateTable", body,
        [this, name, done = std::move(done)](CreateTableResult created) mutable {
            // Success here means only that the service has accepted the order; done waits until
            // the table can be used.
            if (!created.ok()) return done(std::move(created));
            awaitActive(name, tableActivationChecks, std::move(done));
        },
        [](const json&) { return CreateTableResult{}; });
}

// A new table takes requests only once it and its indexes are active.
void RemoteTableStore::awaitActive(std::string table, int checksLeft, Reply<CreateTableResult> done) {
    exchange<std::optional<bool>>(
        client_, "DescribeTable", {{"TableName", table}},
        [this, table, checksLeft, done = std::move(done)](std::optional<bool> active) mutable {
            if (!active) return done({{CloudFault::Service, "the new table cannot be described"}});
            // Tested before the count, so the answer to the last check still matters: starting
            // from 240 there can be 241 descriptions.
            if (*active) return done({});
            if (checksLeft <= 0) return done({{CloudFault::Service, "the new table did not become active"}});
            // The pending call is tied to the life of client_, a member of this store, because it
            // uses this.
            engine::scheduleCall({client_.life(), nullptr,
                                  [this, table, checksLeft, done = std::move(done)]() mutable {
                                      awaitActive(table, checksLeft - 1, std::move(done));
                                  },
                                  "table activation", engine::Clock::Real},
                                 tableActivationPause);
        },
        [](const json& answer) -> std::optional<bool> {
            // Without "Table" this throws, which exchange turns into an empty answer. A table with
            // no indexes is judged by its own status alone.
            const json& description = answer.at("Table");
            bool active = description.value("TableStatus", "") == "ACTIVE";
            for (const json& index : description.value("GlobalSecondaryIndexes", json::array()))
                active = active && index.value("IndexStatus", "") == "ACTIVE";
            return active;
        });
}

void RemoteTableStore::getItem(GetItemRequest request, Reply<GetItemResult> done) {
    json body{{"TableName", prefix_ + request.table}, {"Key", toJson(request.key)}};
    if (request.projection) body["ProjectionExpression"] = *request.projection;
    if (request.consistentRead) body["ConsistentRead"] = true;
    addExpressions(body, request.names, {});
    exchange<GetItemResult>(client_, "GetItem", body, std::move(done), [](const json& answer) {
        auto item = readItem(answer, "Item");
        // An absent item is no fault: the result then succeeds and holds no item.
        return item ? GetItemResult{{}, std::move(*item)} : GetItemResult{unreadable};
    });
}

void RemoteTableStore::putItem(PutItemRequest request, Reply<WriteResult> done) {
    json body{{"TableName", prefix_ + request.table}, {"Item", toJson(request.item)}};
    if (request.condition) body["ConditionExpression"] = *request.condition;
    addExpressions(body, request.names, request.values);
    exchange<WriteResult>(client_, "PutItem", body, std::move(done), [](const json&) { return WriteResult{}; });
}

void RemoteTableStore::updateItem(UpdateItemRequest request, Reply<WriteResult> done) {
    json body{
        {"TableName", prefix_ + request.table}, {"Key", toJson(request.key)}, {"UpdateExpression", request.update}};
    if (request.condition) body["ConditionExpression"] = *request.condition;
    // None is the service's default and is not sent. An answer without Attributes still succeeds,
    // with no item in the result.
    if (request.returnValues != ReturnValues::None) body["ReturnValues"] = returnValuesName(request.returnValues);
    addExpressions(body, request.names, request.values);
    exchange<WriteResult>(client_, "UpdateItem", body, std::move(done), [](const json& answer) {
        auto attributes = readItem(answer, "Attributes");
        return attributes ? WriteResult{{}, std::move(*attributes)} : WriteResult{unreadable};
    });
}

void RemoteTableStore::deleteItem(DeleteItemRequest request, Reply<WriteResult> done) {
    json body{{"TableName", prefix_ + request.table}, {"Key", toJson(request.key)}};
    if (request.condition) body["ConditionExpression"] = *request.condition;
    addExpressions(body, request.names, request.values);
    exchange<WriteResult>(client_, "DeleteItem", body, std::move(done), [](const json&) { return WriteResult{}; });
}

void RemoteTableStore::query(QueryRequest request, Reply<PageResult> done) {
    json body = pageBody(prefix_ + request.table, request.index, request.filter, request.projection, request.names,
                         request.values, request.limit, request.exclusiveStartKey, request.consistentRead);
    body["KeyConditionExpression"] = request.keyCondition;
    if (!request.scanForward) body["ScanIndexForward"] = false;
    exchangePage(client_, "Query", body, std::move(done));
}

void RemoteTableStore::scan(ScanRequest request, Reply<PageResult> done) {
    const json body =
        pageBody(prefix_ + request.table, request.index, request.filter, request.projection, request.names,
                 request.values, request.limit, request.exclusiveStartKey, request.consistentRead);
    exchangePage(client_, "Scan", body, std::move(done));
}

void RemoteTableStore::batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) {
    json items = json::object();
    for (const auto& [table, requests] : writes) {
        json list = json::array();
        for (const WriteRequest& write : requests) {
            // When a write has both, the put goes and the delete is left out; one with neither
            // sends nothing.
            if (write.put)
                list.push_back({{"PutRequest", {{"Item", toJson(*write.put)}}}});
            else if (write.deleteKey)
                list.push_back({{"DeleteRequest", {{"Key", toJson(*write.deleteKey)}}}});
        }
        items[prefix_ + table] = std::move(list);
    }
    // The prefix is copied into the reader, as the answer comes in a later frame and the reading
    // then does not lean on the store's own string.
    exchange<BatchWriteResult>(client_, "BatchWriteItem", {{"RequestItems", std::move(items)}}, std::move(done),
                               [prefix = prefix_](const json& answer) { return readUnprocessed(answer, prefix); });
}

}  // namespace puffmere
