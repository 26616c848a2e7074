// The embedded tables' operations on single rows: a get, and the writes under their conditions (put, update, delete),
// one at a time or in a batch.
#include "platform/embedded_tables.h"

#include <set>

#include "platform/attribute_json.h"
#include "platform/embedded_tables_sql.h"
#include "platform/table_expression.h"

namespace puffmere {
namespace {

namespace ex = expression;
using namespace table_checks;
using embedded_sql::Busy;
using embedded_sql::guardedRun;

// What `to` holds that `from` lacks or holds otherwise: the attributes that an update changed, as either side has them.
Item changed(const Item& from, const Item& to) {
    // Attributes are taken from `to` alone, so the order of the arguments matters: from {a:1, b:2}
    // to {a:1, b:3, c:4} the result is {b:3, c:4}, and with the two swapped it is {b:2}.
    Item result;
    for (const auto& [name, value] : to) {
        const auto before = from.find(name);
        if (before == from.end() || before->second != value) result.emplace(name, value);
    }
    return result;
}

// The key that a write names, checked against the table: a put's item must hold it.
Item checkedKey(const TableSchema& table, const PutItemRequest& request) {
    // The whole item is checked before its key is taken out, so that keyOf works on an item that
    // has passed.
    checkItem(table, request.item);
    return keyOf(keyAttributes(table), request.item);
}

// Updates and deletes carry their key by itself. The result refers into the request and lasts no
// longer than it, while a put's key above is a new item.
template <class Request>
const Item& checkedKey(const TableSchema& table, const Request& request) {
    checkKey(table, request.key);
    return request.key;
}

// For a write with no expressions of its own beside its condition.
constexpr auto noOwnExpressions = [](ex::Context&) { return std::monostate{}; };

}  // namespace

GetItemResult EmbeddedTables::getItem(const GetItemRequest& request) {
    return guardedRun<GetItemResult>([&] {
        // The schema and the row are read in one transaction, so both come from the same state of
        // the store.
        Transaction transaction(*this, false);
        const TableSchema table = requireSchema(schema(request.table));
        static const Values noValues;
        ex::Context context(request.names, noValues);
        const auto projection = parseProjection(request.projection, context);
        checkAllUsed(context);
        checkKey(table, request.key);
        auto item = load(table, request.key);
        transaction.commit();
        // A key with no row is no failure: the result then has no error and no item, and the
        // projection is passed over.
        if (item && projection) item = ex::project(*item, *projection);
        return GetItemResult{{}, std::move(item)};
    });
}

// The shared course of put, update and delete: parse everything, check the key, load the old row,
// test the condition on it, then let `write` do its part. A refusal at any step leaves by
// exception, so the transaction is undone and guardedRun makes the answer.
template <class Request, class ParseOwn, class Write>
WriteResult EmbeddedTables::writeUnderCondition(const Request& request, ParseOwn parseOwn, Write write) {
    return guardedRun<WriteResult>([&] {
        // The write lock is held from before the load until the commit, so the row that the
        // condition was tested on is still the one that `write` replaces.
        Transaction transaction(*this, true);
        const TableSchema table = requireSchema(schema(request.table));
        ex::Context context(request.names, request.values);
        const auto own = parseOwn(context);
        const auto condition = parseCondition(request.condition, context);
        // Both expressions draw on the same context, so this has to wait until the second is
        // parsed; earlier, a name used by the condition alone would count as unused.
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
                                   // With an old row, store first removes it along with its index
                                   // entries; an insert alone would not clear those.
                                   store(table, request.item, old.has_value());
                                   return WriteResult{};
                               });
}

WriteResult EmbeddedTables::updateItem(const UpdateItemRequest& request) {
    const auto parseUpdate = [&](ex::Context& context) { return parsed(ex::parseUpdate(request.update, context)); };
    return writeUnderCondition(request, parseUpdate,
                               [&](const TableSchema& table, const std::optional<Item>& old, const auto& update) {
                                   // An update of a missing row begins with its key alone and so
                                   // creates it: key {Id:7} with "SET n = 1" stores {Id:7, n:1}.
                                   Item item = old.value_or(request.key);
                                   if (auto error = ex::apply(update, item, keyNames(table))) refuse(*error);
                                   // Up to here only the key was checked, so the updated item has
                                   // to pass the same check as a put's.
                                   checkItem(table, item);
                                   store(table, item, old.has_value());
                                   std::optional<Item> attributes;
                                   switch (request.returnValues) {
                                       case ReturnValues::None: break;
                                       case ReturnValues::AllOld: attributes = old; break;
                                       case ReturnValues::AllNew: attributes = item; break;
                                       // For an old row {Id:7, n:1, m:2} and "SET n = 5 REMOVE m",
                                       // UpdatedOld gives {n:1, m:2} and UpdatedNew gives {n:5}.
                                       // An attribute set to the value it had appears in neither.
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
                                   // Deleting a row that is not there succeeds, as long as the
                                   // condition holds without one.
                                   if (old) remove(table, request.key);
                                   return WriteResult{};
                               });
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
            // By now writeBatch's transaction is undone. Every write goes back to the caller in a
            // result without an error, where guardedRun would have answered Throttled.
            return BatchWriteResult{{}, writes};
        }
    });
}

BatchWriteResult EmbeddedTables::writeBatch(const BatchWrites& writes) {
    {
        Transaction transaction(*this, true);
        // The first pass checks the whole batch before the second writes any of it.
        for (const auto& [name, requests] : writes) {
            const TableSchema table = requireSchema(schema(name));
            // Keys are compared within one table, so the same key may appear under two tables.
            std::set<std::string> keys;
            for (const WriteRequest& write : requests) {
                if (write.put.has_value() == write.deleteKey.has_value())
                    refuse("A write request must hold exactly one of a put and a delete");
                const Item& row = write.put ? *write.put : *write.deleteKey;
                write.put ? checkItem(table, row) : checkKey(table, row);
                // A put's item is cut down to its key here, so a put and a delete of the same row
                // clash as two puts would.
                if (!keys.insert(describe(keyOf(keyAttributes(table), row))).second)
                    refuse("Provided list of item keys contains duplicates");
            }
        }
        for (const auto& [name, requests] : writes) {
            // The first pass found this schema within the same transaction, so the optional holds
            // a value.
            const TableSchema table = *schema(name);
            for (const WriteRequest& write : requests)
                write.put ? store(table, *write.put) : remove(table, *write.deleteKey);
        }
        transaction.commit();
    }
    return BatchWriteResult{};
}

}  // namespace puffmere
