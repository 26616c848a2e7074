// The embedded tables' pages: queries by a key condition, on a table or a secondary index, and scans, each read by its
// bounds on SQLite's own index, filtered, limited and continued as the table service pages them.
#include "platform/embedded_tables.h"

#include <algorithm>

#include "platform/attribute_json.h"
#include "platform/embedded_tables_sql.h"
#include "platform/table_expression.h"

namespace puffmere {
namespace {

namespace ex = expression;
using namespace table_checks;
using embedded_sql::guardedRun;
using embedded_sql::keyBlob;

constexpr size_t largestPage = 1024 * 1024;
// A page also ends after this many rows, as a busy server may end one early: each page is read in one frame, and a
// veteran's level rows, a crowded tournament slot, would otherwise hold a frame for tens of milliseconds.
constexpr int mostRowsInAPage = 500;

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

// The keys that say where a page ends: the index's, then those of the table's own that it lacks.
std::vector<KeyAttribute> pageKeyOf(const TableSchema& table, const IndexSchema* index) {
    std::vector<KeyAttribute> pageKey;
    if (index) {
        pageKey.push_back(index->hash);
        if (index->range) pageKey.push_back(*index->range);
    }
    for (const KeyAttribute& key : keyAttributes(table))
        if (std::ranges::none_of(pageKey, [&](const KeyAttribute& k) { return k.name == key.name; }))
            pageKey.push_back(key);
    return pageKey;
}

// The statement that reads a page's rows in their order: the table's own keys, or the index's followed by the
// table's. Its text holds column names and marks alone; every value of the request is bound to a mark, in the order
// of the marks: the table's name, the index's, then `values`.
struct PageStatement {
    std::string sql;
    std::vector<std::string> values;
};

PageStatement pageStatement(const TableSchema& table, const IndexSchema* index,
                            const std::optional<ex::KeyCondition>& keyCondition, const std::optional<Item>& start,
                            bool forward) {
    PageStatement statement;
    std::string& sql = statement.sql;
    std::vector<std::string>& values = statement.values;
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
    if (start) {
        const auto blobOf = [&](const std::optional<KeyAttribute>& key) -> std::string {
            if (!key) return {};
            const auto found = start->find(key->name);
            if (found == start->end() || found->second.type() != key->type)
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
        sql += fmt::format(" AND ({}) {} ({})", columns, forward ? ">" : "<", marks);
    }
    sql += " ORDER BY ";
    const std::string_view direction = forward ? " ASC" : " DESC";
    for (size_t at = 0; at < startColumns.size(); ++at)
        sql += fmt::format("{}{}{}", at ? ", " : "", startColumns[at], direction);
    return statement;
}

// A page that asks for some attributes of every row, and filters none out, reads no others: a veteran's level rows
// are thousands, of some twenty attributes each. Those of the keys are read for where the page ends. Nothing when
// each row is read whole.
std::optional<std::vector<std::string>> partToRead(const std::optional<std::vector<ex::Path>>& projection, bool filters,
                                                   const std::vector<KeyAttribute>& pageKey) {
    if (!projection || filters ||
        !std::ranges::all_of(*projection, [](const ex::Path& path) { return path.steps.size() == 1; }))
        return std::nullopt;
    std::vector<std::string> wanted;
    for (const ex::Path& path : *projection) wanted.push_back(path.top());
    for (const KeyAttribute& key : pageKey) wanted.push_back(key.name);
    return wanted;
}

}  // namespace

template <class Request>
PageResult EmbeddedTables::page(const Request& request) {
    const TableSchema table = requireSchema(schema(request.table));
    const IndexSchema* index = findIndex(table, request.index);
    ex::Context context(request.names, request.values);
    // A query reads the rows of its key condition; a scan has none and reads them all.
    std::optional<ex::KeyCondition> keyCondition;
    bool forward = true;
    if constexpr (std::is_same_v<Request, QueryRequest>) {
        keyCondition = parsed(index ? ex::parseKeyCondition(request.keyCondition, context, index->hash, index->range)
                                    : ex::parseKeyCondition(request.keyCondition, context, table.hash, table.range));
        forward = request.scanForward;
    }
    const auto filter = parseCondition(request.filter, context);
    const auto projection = parseProjection(request.projection, context);
    checkAllUsed(context);
    if (request.limit && *request.limit < 1) refuse("Limit must be at least 1");
    if (index && request.consistentRead) refuse("Consistent reads are not supported on global secondary indexes");

    const std::vector<KeyAttribute> pageKey = pageKeyOf(table, index);
    const PageStatement statement = pageStatement(table, index, keyCondition, request.exclusiveStartKey, forward);
    const std::optional<std::vector<std::string>> wanted = partToRead(projection, filter.has_value(), pageKey);

    Transaction transaction(*this, false);
    Statement rows = prepare(statement.sql);
    rows.text(table.name);
    if (index) rows.text(index->name);
    for (const std::string& value : statement.values) rows.bind(value);

    PageResult result;
    size_t bytes = 0;
    while (rows.step()) {
        ++rowsRead_;
        std::optional<PlainPart> part;
        if (wanted) part = plainPartFromJsonText(rows.columnText(0), *wanted);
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

PageResult EmbeddedTables::query(const QueryRequest& request) {
    return guardedRun<PageResult>([&] { return page(request); });
}

PageResult EmbeddedTables::scan(const ScanRequest& request) {
    return guardedRun<PageResult>([&] { return page(request); });
}

}  // namespace puffmere
