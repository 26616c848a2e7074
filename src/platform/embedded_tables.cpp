#include "platform/embedded_tables.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/storage/safe_file.h"
#include "platform/attribute_json.h"
#include "platform/decimal_numbers.h"
#include "platform/table_checks.h"
#include "platform/table_expression.h"

namespace puffmere {
namespace {

using nlohmann::json;
using Type = AttributeValue::Type;
namespace ex = expression;
using namespace table_checks;

constexpr int busyTimeoutMilliseconds = 5000;
constexpr size_t largestPage = 1024 * 1024;
// A page also ends after this many rows, as a busy server may end one early: each page is read in one frame, and a
// veteran's level rows, a crowded tournament slot, would otherwise hold a frame for tens of milliseconds.
constexpr int mostRowsInAPage = 500;

// The store is busy beyond its timeout: the request may be sent again.
struct Busy {};

// What SQLite's result says of the file: a damaged one can be replaced, one that cannot be written stops the cloud
// until its folder is mended; any other failure belongs to the request.
[[noreturn]] void fail(int result, const std::string& why) {
    switch (result & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: throw Busy{};
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: throw TablesFault(TablesFault::Kind::Damaged, why);
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_PERM: throw TablesFault(TablesFault::Kind::Unusable, why);
        default: throw std::runtime_error(why);
    }
}

std::string keyBlob(const AttributeValue& value) {
    switch (value.type()) {
        case Type::String: return "S" + value.text();
        case Type::Number: return "N" + decimal::sortKey(value.text());
        default: return "B" + value.text();
    }
}

std::optional<Type> keyType(std::string_view name) {
    if (name == "S") return Type::String;
    if (name == "N") return Type::Number;
    if (name == "B") return Type::Binary;
    return std::nullopt;
}

json toJson(const KeyAttribute& key) { return {{"name", key.name}, {"type", std::string(typeName(key.type))}}; }

KeyAttribute keyFromJson(const json& key) {
    return {key.at("name").get<std::string>(), keyType(key.at("type").get<std::string>()).value_or(Type::String)};
}

json schemaToJson(const TableSchema& schema) {
    json indexes = json::array();
    for (const IndexSchema& index : schema.indexes) {
        json entry{{"name", index.name}, {"hash", toJson(index.hash)}};
        if (index.range) entry["range"] = toJson(*index.range);
        indexes.push_back(std::move(entry));
    }
    json result{{"name", schema.name}, {"hash", toJson(schema.hash)}, {"indexes", std::move(indexes)}};
    if (schema.range) result["range"] = toJson(*schema.range);
    return result;
}

TableSchema schemaFromJson(const json& text) {
    TableSchema schema{text.at("name").get<std::string>(), keyFromJson(text.at("hash"))};
    if (text.contains("range")) schema.range = keyFromJson(text["range"]);
    for (const json& entry : text.at("indexes")) {
        IndexSchema index{entry.at("name").get<std::string>(), keyFromJson(entry.at("hash"))};
        if (entry.contains("range")) index.range = keyFromJson(entry["range"]);
        schema.indexes.push_back(std::move(index));
    }
    return schema;
}

std::string rangeBlob(const TableSchema& schema, const Item& item) {
    return schema.range ? keyBlob(item.at(schema.range->name)) : std::string();
}

// A row holds what the service could hold. One that was changed behind the store's back keeps every attribute that
// can still be read, so that its next write saves them, and each one that cannot is left out with a line in the log.
Item parseStored(const unsigned char* text, int length) {
    const std::string_view form(reinterpret_cast<const char*>(text), size_t(length));
    // Most rows hold only plain texts and numbers, which a veteran's session start reads by the thousand.
    if (std::optional<Item> plain = plainItemFromJsonText(form)) return std::move(*plain);
    const json stored = json::parse(form);
    if (auto item = itemFromJson(stored)) return std::move(*item);
    if (!stored.is_object()) throw std::runtime_error("a stored row cannot be read");
    Item item;
    for (const auto& [name, value] : stored.items()) {
        std::string why;
        if (auto attribute = valueFromJson(value, &why))
            item.emplace(name, std::move(*attribute));
        else
            engine::logWarning("a stored row's {} cannot be held ({}) and is left out of it", name, why);
    }
    return item;
}

template <class Result, class Work>
Result guardedRun(Work work) {
    try {
        return work();
    } catch (const Refusal& refusal) {
        return Result{{refusal.fault, refusal.message}};
    } catch (const TablesFault&) {
        throw;  // the cloud's, not this request's
    } catch (const Busy&) {
        return Result{{CloudFault::Throttled, "the store is busy"}};
    } catch (const std::exception& error) {
        return Result{{CloudFault::Service, error.what()}};
    }
}

// The range key's condition as bounds on its stored form, so that SQLite reads only the rows within them through its
// index, rather than every row of the hash key to test each after parsing it. The stored forms compare as their bytes
// do, as the service compares keys.
struct RangeBounds {
    std::optional<std::string> lower = {};
    bool lowerOpen = false;
    std::optional<std::string> upper = {};
    bool upperOpen = false;
};

// The first text after every text that begins with the prefix; none when there is no such text.
std::optional<std::string> pastPrefix(std::string prefix) {
    while (!prefix.empty() && static_cast<unsigned char>(prefix.back()) == 0xFF) prefix.pop_back();
    if (prefix.empty()) return std::nullopt;
    prefix.back() = static_cast<char>(static_cast<unsigned char>(prefix.back()) + 1);
    return prefix;
}

RangeBounds rangeBounds(const ex::Condition& range) {
    using Kind = ex::Condition::Kind;
    const auto value = [&](size_t at) { return keyBlob(range.operands.at(at).value); };
    if (range.kind == Kind::Between) return {value(1), false, value(2), false};
    if (range.kind == Kind::BeginsWith) return {value(1), false, pastPrefix(value(1)), true};
    const std::string& is = range.comparator;
    if (is == "=") return {value(1), false, value(1), false};
    if (is == "<" || is == "<=") return {std::nullopt, false, value(1), is == "<"};
    return {value(1), is == ">", std::nullopt, false};
}

Item changed(const Item& from, const Item& to) {
    Item result;
    for (const auto& [name, value] : to) {
        const auto before = from.find(name);
        if (before == from.end() || before->second != value) result.emplace(name, value);
    }
    return result;
}

}  // namespace

struct EmbeddedTables::Statement {
    sqlite3_stmt* handle = nullptr;
    int parameter = 0;
    bool* kept = nullptr;  // the kept statement's mark of use; null for one of its own

    Statement(sqlite3* db, std::string_view sql) {
        if (const int result = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &handle, nullptr);
            result != SQLITE_OK)
            fail(result, sqlite3_errmsg(db));
    }
    Statement(sqlite3_stmt* handle, bool& inUse) : handle(handle), kept(&inUse) { inUse = true; }
    Statement(Statement&& other) noexcept
        : handle(std::exchange(other.handle, nullptr)),
          parameter(other.parameter),
          kept(std::exchange(other.kept, nullptr)) {}
    ~Statement() {
        if (!kept) {
            sqlite3_finalize(handle);
            return;
        }
        sqlite3_reset(handle);
        sqlite3_clear_bindings(handle);
        *kept = false;
    }

    Statement& bind(std::string_view bytes, bool blob = true) {
        ++parameter;
        if (blob)
            sqlite3_bind_blob(handle, parameter, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(handle, parameter, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& text(std::string_view text) { return bind(text, false); }

    // True while there is a row.
    bool step() {
        const int result = sqlite3_step(handle);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        fail(result, sqlite3_errmsg(sqlite3_db_handle(handle)));
    }
    std::string column(int index) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(handle, index));
        return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(handle, index))) : std::string();
    }
    std::string_view columnText(int index) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle, index));
        return bytes ? std::string_view(bytes, size_t(sqlite3_column_bytes(handle, index))) : std::string_view();
    }
};

// One operation's transaction: written ones take the write lock at once, so that two processes never both read a
// row and then both write it. Inside a transaction of `transact`, an operation is a savepoint of it, so that a refused
// one leaves the others.
class EmbeddedTables::Transaction {
public:
    Transaction(EmbeddedTables& tables, bool writes) : tables_(tables), depth_(tables.depth_) {
        tables_.prepare(depth_ > 0 ? savepoint("SAVEPOINT") : writes ? "BEGIN IMMEDIATE" : "BEGIN").step();
        ++tables_.depth_;
    }
    Transaction(const Transaction&) = delete;
    ~Transaction() {
        if (!done_) {
            const std::string undo = depth_ > 0 ? savepoint("ROLLBACK TO") + ";" + savepoint("RELEASE") : "ROLLBACK";
            sqlite3_exec(tables_.db_, undo.c_str(), nullptr, nullptr, nullptr);
            --tables_.depth_;
        }
    }
    void commit() {
        tables_.prepare(depth_ > 0 ? savepoint("RELEASE") : "COMMIT").step();
        done_ = true;
        --tables_.depth_;
    }

private:
    std::string savepoint(std::string_view verb) const { return fmt::format("{} step{}", verb, depth_); }

    EmbeddedTables& tables_;
    int depth_;
    bool done_ = false;
};

void EmbeddedTables::transact(const std::function<void()>& work) {
    Transaction transaction(*this, true);
    work();
    transaction.commit();
}

EmbeddedTables::EmbeddedTables(const std::filesystem::path& file) {
    std::error_code folderError;
    engine::makeFolders(file.parent_path(), folderError);
    if (folderError)
        throw TablesFault(TablesFault::Kind::Unusable,
                          fmt::format("cannot make {}: {}", file.parent_path().string(), folderError.message()));
    if (const int result = sqlite3_open_v2(file.c_str(), &db_,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        result != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        fail(result, fmt::format("cannot open {}: {}", file.string(), why));
    }
    sqlite3_busy_timeout(db_, busyTimeoutMilliseconds);
    try {
        prepareFile();
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

void EmbeddedTables::prepareFile() {
    execute("PRAGMA journal_mode=WAL");
    // Every commit is synced before it is answered: a device that was told a write landed (a grant paid, a level won)
    // acts on it, and a power cut must not take it back. The setting is the connection's own, so each opening sets it.
    execute("PRAGMA synchronous=FULL");
    // In one transaction, so that a new file is made with one commit rather than one for each of its tables.
    execute(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS schemas(name TEXT PRIMARY KEY, schema TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS items(tbl TEXT, hash BLOB, range BLOB, item TEXT NOT NULL,"
        " PRIMARY KEY(tbl, hash, range)) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS index_items(tbl TEXT, idx TEXT, hash BLOB, range BLOB, thash BLOB, trange BLOB,"
        " PRIMARY KEY(tbl, idx, hash, range, thash, trange)) WITHOUT ROWID;"
        "CREATE INDEX IF NOT EXISTS index_items_of_row ON index_items(tbl, thash, trange);"
        "CREATE TABLE IF NOT EXISTS notes(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "COMMIT");
}

void EmbeddedTables::checkIntact() {
    std::string verdict;
    char* message = nullptr;
    const auto firstRow = [](void* into, int columns, char** values, char**) {
        if (columns > 0 && values[0]) *static_cast<std::string*>(into) = values[0];
        return 1;  // one row is enough: "ok", or the first fault found
    };
    const int result = sqlite3_exec(db_, "PRAGMA quick_check", firstRow, &verdict, &message);
    const std::string why = message ? message : "";
    sqlite3_free(message);
    if (result != SQLITE_OK && result != SQLITE_ABORT) fail(result, why);
    if (verdict != "ok") throw TablesFault(TablesFault::Kind::Damaged, "the check found " + verdict);
}

EmbeddedTables::~EmbeddedTables() {
    for (const auto& [sql, prepared] : prepared_) sqlite3_finalize(prepared.handle);
    sqlite3_close(db_);
}

EmbeddedTables::Statement EmbeddedTables::prepare(std::string_view sql) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        Statement made(db_, sql);
        found = prepared_.emplace(std::string(sql), Prepared{std::exchange(made.handle, nullptr)}).first;
    }
    if (found->second.inUse) return Statement(db_, sql);
    return Statement(found->second.handle, found->second.inUse);
}

void EmbeddedTables::execute(std::string_view sql) {
    char* message = nullptr;
    const int result = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
    const std::string why = message ? message : "";
    sqlite3_free(message);
    if (result != SQLITE_OK) fail(result, why);
}

CreateTableResult EmbeddedTables::createTable(const TableSchema& schema) {
    return guardedRun<CreateTableResult>([&] {
        if (schema.name.size() < 3) refuse("TableName must be at least 3 characters long");
        Transaction transaction(*this, true);
        Statement existing = prepare("SELECT 1 FROM schemas WHERE name = ?");
        if (existing.text(schema.name).step()) refuse("Table already exists: " + schema.name, CloudFault::TableExists);
        prepare("INSERT INTO schemas(name, schema) VALUES(?, ?)")
            .text(schema.name)
            .text(schemaToJson(schema).dump())
            .step();
        transaction.commit();
        return CreateTableResult{};
    });
}

std::optional<TableSchema> EmbeddedTables::schema(std::string_view table) {
    Statement statement = prepare("SELECT schema FROM schemas WHERE name = ?");
    if (!statement.text(table).step()) return std::nullopt;
    std::string text = statement.column(0);
    auto known = schemas_.find(table);
    if (known == schemas_.end() || known->second.text != text) {
        TableSchema parsed = schemaFromJson(json::parse(text));
        known = schemas_.insert_or_assign(std::string(table), KnownSchema{std::move(text), std::move(parsed)}).first;
    }
    return known->second.schema;
}

std::vector<std::string> EmbeddedTables::tableNames() {
    std::vector<std::string> names;
    for (Statement statement = prepare("SELECT name FROM schemas ORDER BY name"); statement.step();)
        names.push_back(statement.column(0));
    return names;
}

std::optional<std::string> EmbeddedTables::note(std::string_view name) {
    Statement statement = prepare("SELECT value FROM notes WHERE name = ?");
    if (!statement.text(name).step()) return std::nullopt;
    return statement.column(0);
}

void EmbeddedTables::setNote(std::string_view name, std::string_view value) {
    prepare("INSERT OR REPLACE INTO notes(name, value) VALUES(?, ?)").text(name).text(value).step();
}

std::optional<Item> EmbeddedTables::load(const TableSchema& schema, const Item& key) {
    Statement statement = prepare("SELECT item FROM items WHERE tbl = ? AND hash = ? AND range = ?");
    statement.text(schema.name).bind(keyBlob(key.at(schema.hash.name))).bind(rangeBlob(schema, key));
    if (!statement.step()) return std::nullopt;
    return parsedRow(statement.columnText(0));
}

void EmbeddedTables::remove(const TableSchema& schema, const Item& key) {
    const std::string hash = keyBlob(key.at(schema.hash.name)), range = rangeBlob(schema, key);
    prepare("DELETE FROM items WHERE tbl = ? AND hash = ? AND range = ?")
        .text(schema.name)
        .bind(hash)
        .bind(range)
        .step();
    prepare("DELETE FROM index_items WHERE tbl = ? AND thash = ? AND trange = ?")
        .text(schema.name)
        .bind(hash)
        .bind(range)
        .step();
}

void EmbeddedTables::store(const TableSchema& schema, const Item& item, bool replaces) {
    if (replaces) remove(schema, item);
    const std::string hash = keyBlob(item.at(schema.hash.name)), range = rangeBlob(schema, item);
    prepare("INSERT INTO items(tbl, hash, range, item) VALUES(?, ?, ?, ?)")
        .text(schema.name)
        .bind(hash)
        .bind(range)
        .text(toJsonText(item))
        .step();
    for (const IndexSchema& index : schema.indexes) {
        // An index holds only the rows that have its keys.
        const auto indexHash = item.find(index.hash.name);
        if (indexHash == item.end()) continue;
        std::string indexRange;
        if (index.range) {
            const auto found = item.find(index.range->name);
            if (found == item.end()) continue;
            indexRange = keyBlob(found->second);
        }
        prepare("INSERT INTO index_items(tbl, idx, hash, range, thash, trange) VALUES(?, ?, ?, ?, ?, ?)")
            .text(schema.name)
            .text(index.name)
            .bind(keyBlob(indexHash->second))
            .bind(indexRange)
            .bind(hash)
            .bind(range)
            .step();
    }
}

GetItemResult EmbeddedTables::getItem(const GetItemRequest& request) {
    return guardedRun<GetItemResult>([&] {
        Transaction transaction(*this, false);
        const TableSchema table = requireSchema(schema(request.table));
        static const Values noValues;
        ex::Context context(request.names, noValues);
        const auto projection = parseProjection(request.projection, context);
        checkAllUsed(context);
        checkKey(table, request.key);
        auto item = load(table, request.key);
        transaction.commit();
        if (item && projection) item = ex::project(*item, *projection);
        return GetItemResult{{}, std::move(item)};
    });
}

namespace {

// The key that a write names, checked against the table: a put's item must hold it.
Item checkedKey(const TableSchema& table, const PutItemRequest& request) {
    checkItem(table, request.item);
    return keyOf(keyAttributes(table), request.item);
}

template <class Request>
const Item& checkedKey(const TableSchema& table, const Request& request) {
    checkKey(table, request.key);
    return request.key;
}

// For a write with no expressions of its own beside its condition.
constexpr auto noOwnExpressions = [](ex::Context&) { return std::monostate{}; };

}  // namespace

template <class Request, class ParseOwn, class Write>
WriteResult EmbeddedTables::writeUnderCondition(const Request& request, ParseOwn parseOwn, Write write) {
    return guardedRun<WriteResult>([&] {
        Transaction transaction(*this, true);
        const TableSchema table = requireSchema(schema(request.table));
        ex::Context context(request.names, request.values);
        const auto own = parseOwn(context);
        const auto condition = parseCondition(request.condition, context);
        checkAllUsed(context);
        const auto old = load(table, checkedKey(table, request));
        checkCondition(condition, old);
        WriteResult result = write(table, old, own);
        transaction.commit();
        return result;
    });
}

WriteResult EmbeddedTables::putItem(const PutItemRequest& request) {
    return writeUnderCondition(request, noOwnExpressions,
                               [&](const TableSchema& table, const std::optional<Item>& old, auto) {
                                   store(table, request.item, old.has_value());
                                   return WriteResult{};
                               });
}

WriteResult EmbeddedTables::updateItem(const UpdateItemRequest& request) {
    const auto parseUpdate = [&](ex::Context& context) { return parsed(ex::parseUpdate(request.update, context)); };
    return writeUnderCondition(request, parseUpdate,
                               [&](const TableSchema& table, const std::optional<Item>& old, const auto& update) {
                                   Item item = old.value_or(request.key);
                                   if (auto error = ex::apply(update, item, keyNames(table))) refuse(*error);
                                   checkItem(table, item);
                                   store(table, item, old.has_value());
                                   std::optional<Item> attributes;
                                   switch (request.returnValues) {
                                       case ReturnValues::None: break;
                                       case ReturnValues::AllOld: attributes = old; break;
                                       case ReturnValues::AllNew: attributes = item; break;
                                       case ReturnValues::UpdatedOld:
                                           attributes = changed(item, old.value_or(Item{}));
                                           break;
                                       case ReturnValues::UpdatedNew:
                                           attributes = changed(old.value_or(Item{}), item);
                                           break;
                                   }
                                   return WriteResult{{}, std::move(attributes)};
                               });
}

WriteResult EmbeddedTables::deleteItem(const DeleteItemRequest& request) {
    return writeUnderCondition(request, noOwnExpressions,
                               [&](const TableSchema& table, const std::optional<Item>& old, auto) {
                                   if (old) remove(table, request.key);
                                   return WriteResult{};
                               });
}

template <class Request>
PageResult EmbeddedTables::page(const Request& request) {
    const TableSchema table = requireSchema(schema(request.table));
    const IndexSchema* index = findIndex(table, request.index);
    ex::Context context(request.names, request.values);
    // A query reads the rows of its key condition; a scan has none and reads them all.
    std::optional<ex::KeyCondition> keyCondition;
    if constexpr (std::is_same_v<Request, QueryRequest>)
        keyCondition = parsed(index ? ex::parseKeyCondition(request.keyCondition, context, index->hash, index->range)
                                    : ex::parseKeyCondition(request.keyCondition, context, table.hash, table.range));
    const auto filter = parseCondition(request.filter, context);
    const auto projection = parseProjection(request.projection, context);
    checkAllUsed(context);
    if (request.limit && *request.limit < 1) refuse("Limit must be at least 1");
    if (index && request.consistentRead) refuse("Consistent reads are not supported on global secondary indexes");

    bool forward = true;
    if constexpr (std::is_same_v<Request, QueryRequest>) forward = request.scanForward;
    const std::string direction = forward ? "ASC" : "DESC";
    const std::string after = forward ? ">" : "<";

    // The order of the rows: the table's own keys, or the index's followed by the table's.
    std::vector<KeyAttribute> order;
    if (index) {
        order.push_back(index->hash);
        if (index->range) order.push_back(*index->range);
    }
    const auto tableKeys = keyAttributes(table);
    std::vector<KeyAttribute> pageKey = order;
    for (const KeyAttribute& key : tableKeys)
        if (std::ranges::none_of(pageKey, [&](const KeyAttribute& k) { return k.name == key.name; }))
            pageKey.push_back(key);

    // The statement's text holds column names and marks alone; every value of the request is bound to a mark, in
    // the order of the marks: the table's name, the index's, then `values`.
    std::string sql;
    std::vector<std::string> values;
    std::vector<std::string> startColumns;
    const std::string rangeColumn = index ? "i.range" : "range";
    if (index) {
        sql =
            "SELECT t.item FROM index_items i JOIN items t ON t.tbl = i.tbl AND t.hash = i.thash AND t.range = "
            "i.trange WHERE i.tbl = ? AND i.idx = ?";
        startColumns = keyCondition ? std::vector<std::string>{"i.range", "i.thash", "i.trange"}
                                    : std::vector<std::string>{"i.hash", "i.range", "i.thash", "i.trange"};
        if (keyCondition) sql += " AND i.hash = ?";
    } else {
        sql = "SELECT item FROM items WHERE tbl = ?";
        startColumns = keyCondition ? std::vector<std::string>{"range"} : std::vector<std::string>{"hash", "range"};
        if (keyCondition) sql += " AND hash = ?";
    }
    if (keyCondition) values.push_back(keyBlob(keyCondition->hashValue));
    if (keyCondition && keyCondition->range) {
        const RangeBounds bounds = rangeBounds(*keyCondition->range);
        if (bounds.lower) {
            values.push_back(*bounds.lower);
            sql += fmt::format(" AND {} {} ?", rangeColumn, bounds.lowerOpen ? ">" : ">=");
        }
        if (bounds.upper) {
            values.push_back(*bounds.upper);
            sql += fmt::format(" AND {} {} ?", rangeColumn, bounds.upperOpen ? "<" : "<=");
        }
    }
    if (request.exclusiveStartKey) {
        const Item& start = *request.exclusiveStartKey;
        const auto blobOf = [&](const std::optional<KeyAttribute>& key) -> std::string {
            if (!key) return {};
            const auto found = start.find(key->name);
            if (found == start.end() || found->second.type() != key->type)
                refuse("The provided starting key is invalid");
            return keyBlob(found->second);
        };
        // One value for each of the start's columns.
        if (index && !keyCondition) values.push_back(blobOf(index->hash));
        if (index) values.push_back(blobOf(index->range));
        if (index || !keyCondition) values.push_back(blobOf(table.hash));
        values.push_back(blobOf(table.range));
        std::string columns, marks;
        for (size_t at = 0; at < startColumns.size(); ++at) {
            columns += (at ? ", " : "") + startColumns[at];
            marks += at ? ", ?" : "?";
        }
        sql += fmt::format(" AND ({}) {} ({})", columns, after, marks);
    }
    sql += " ORDER BY ";
    for (size_t at = 0; at < startColumns.size(); ++at) sql += (at ? ", " : "") + startColumns[at] + " " + direction;

    Transaction transaction(*this, false);
    Statement rows = prepare(sql);
    rows.text(table.name);
    if (index) rows.text(index->name);
    for (const std::string& value : values) rows.bind(value);

    // A page that asks for some attributes of every row, and filters none out, reads no others: a veteran's level rows
    // are thousands, of some twenty attributes each. Those of the keys are read for where the page ends.
    std::vector<std::string> wanted;
    const bool readsPart = projection && !filter && std::ranges::all_of(*projection, [](const ex::Path& path) {
                               return path.steps.size() == 1;
                           });
    if (readsPart) {
        for (const ex::Path& path : *projection) wanted.push_back(path.top());
        for (const KeyAttribute& key : pageKey) wanted.push_back(key.name);
    }

    PageResult result;
    size_t bytes = 0;
    while (rows.step()) {
        ++rowsRead_;
        std::optional<PlainPart> part;
        if (readsPart) part = plainPartFromJsonText(rows.columnText(0), wanted);
        const Item& item = part ? part->item : parsedRow(rows.columnText(0));
        if (keyCondition && keyCondition->range && !ex::holds(*keyCondition->range, item)) continue;
        ++result.scannedCount;
        bytes += part ? part->size : itemSize(item);
        const bool full = (request.limit && result.scannedCount >= *request.limit) || bytes >= largestPage ||
                          result.scannedCount >= mostRowsInAPage;
        if (full) result.lastEvaluatedKey = keyOf(pageKey, item);
        if (!filter || ex::holds(*filter, item))
            result.items.push_back(projection ? ex::project(item, *projection) : item);
        if (full) break;
    }
    transaction.commit();
    return result;
}

const Item& EmbeddedTables::parsedRow(std::string_view text) {
    if (const auto known = parsedRows_.find(text); known != parsedRows_.end()) return known->second;
    Item item = parseStored(reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (parsedRowsBytes_ + text.size() > parsedRowsLimit) {
        parsedRows_.clear();
        parsedRowsBytes_ = 0;
    }
    parsedRowsBytes_ += text.size();
    return parsedRows_.emplace(std::string(text), std::move(item)).first->second;
}

PageResult EmbeddedTables::query(const QueryRequest& request) {
    return guardedRun<PageResult>([&] { return page(request); });
}

PageResult EmbeddedTables::scan(const ScanRequest& request) {
    return guardedRun<PageResult>([&] { return page(request); });
}

BatchWriteResult EmbeddedTables::batchWrite(const BatchWrites& writes) {
    return guardedRun<BatchWriteResult>([&]() -> BatchWriteResult {
        size_t count = 0;
        for (const auto& [name, requests] : writes) count += requests.size();
        if (count == 0) refuse("The batch holds no writes");
        if (count > TableStore::batchLimit) refuse("Too many items requested for the BatchWriteItem call");
        // A store that stays busy takes none of them, and says so as the service does.
        try {
            return writeBatch(writes);
        } catch (const Busy&) {
            return BatchWriteResult{{}, writes};
        }
    });
}

BatchWriteResult EmbeddedTables::writeBatch(const BatchWrites& writes) {
    {
        Transaction transaction(*this, true);
        for (const auto& [name, requests] : writes) {
            const TableSchema table = requireSchema(schema(name));
            std::set<std::string> keys;
            for (const WriteRequest& write : requests) {
                if (write.put.has_value() == write.deleteKey.has_value())
                    refuse("A write request must hold exactly one of a put and a delete");
                const Item& row = write.put ? *write.put : *write.deleteKey;
                write.put ? checkItem(table, row) : checkKey(table, row);
                if (!keys.insert(describe(keyOf(keyAttributes(table), row))).second)
                    refuse("Provided list of item keys contains duplicates");
            }
        }
        for (const auto& [name, requests] : writes) {
            const TableSchema table = *schema(name);
            for (const WriteRequest& write : requests)
                write.put ? store(table, *write.put) : remove(table, *write.deleteKey);
        }
        transaction.commit();
    }
    return BatchWriteResult{};
}

}  // namespace puffmere
