// The cloud's tables: the operations of the table service as the game uses them. Expressions are the service's own
// ("SET #a = #a + :one", "attribute_not_exists(Id)"), with names and values given beside them, never inside.
// Every answer comes in a later frame on the main thread, in any order; a failure is a result.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/attribute_value.h"
#include "platform/cloud_answer.h"
#include "platform/cloud_error.h"

namespace puffmere {

using Names = std::map<std::string, std::string, std::less<>>;
using Values = std::map<std::string, AttributeValue, std::less<>>;

struct KeyAttribute {
    std::string name;
    AttributeValue::Type type = AttributeValue::Type::String;  // String, Number or Binary
};

struct IndexSchema {
    std::string name;
    KeyAttribute hash;
    std::optional<KeyAttribute> range = {};
};

struct TableSchema {
    std::string name;
    KeyAttribute hash;
    std::optional<KeyAttribute> range = {};
    // Global secondary indexes, projecting every attribute.
    std::vector<IndexSchema> indexes = {};
};

struct GetItemRequest {
    std::string table;
    Item key;
    std::optional<std::string> projection = {};
    Names names = {};
    bool consistentRead = false;
};
struct GetItemResult {
    CloudError error;
    // Nothing when there is no such row.
    std::optional<Item> item = {};
    bool ok() const { return !error; }
};

// Replaces the whole row.
struct PutItemRequest {
    std::string table;
    Item item;
    std::optional<std::string> condition = {};
    Names names = {};
    Values values = {};
};

enum class ReturnValues { None, AllOld, AllNew, UpdatedOld, UpdatedNew };

// Creates the row when it is missing, unless the condition fails.
struct UpdateItemRequest {
    std::string table;
    Item key;
    std::string update;
    std::optional<std::string> condition = {};
    Names names = {};
    Values values = {};
    ReturnValues returnValues = ReturnValues::None;
};

struct DeleteItemRequest {
    std::string table;
    Item key;
    std::optional<std::string> condition = {};
    Names names = {};
    Values values = {};
};

struct WriteResult {
    CloudError error;
    // What an update's ReturnValues asked for.
    std::optional<Item> attributes = {};
    bool ok() const { return !error; }
};

struct QueryRequest {
    std::string table;
    std::optional<std::string> index = {};
    std::string keyCondition;
    std::optional<std::string> filter = {};
    std::optional<std::string> projection = {};
    Names names = {};
    Values values = {};
    // Rows read before the filter; a page also ends at 1 MB.
    std::optional<int> limit = {};
    std::optional<Item> exclusiveStartKey = {};
    bool scanForward = true;
    bool consistentRead = false;
};

struct ScanRequest {
    std::string table;
    std::optional<std::string> index = {};
    std::optional<std::string> filter = {};
    std::optional<std::string> projection = {};
    Names names = {};
    Values values = {};
    std::optional<int> limit = {};
    std::optional<Item> exclusiveStartKey = {};
    bool consistentRead = false;
};

struct PageResult {
    CloudError error;
    std::vector<Item> items = {};
    // Present when there may be more: ask again from here.
    std::optional<Item> lastEvaluatedKey = {};
    int scannedCount = 0;
    bool ok() const { return !error; }
};

// One put (a whole row) or one delete (a key).
struct WriteRequest {
    std::optional<Item> put = {};
    std::optional<Item> deleteKey = {};
};
using BatchWrites = std::map<std::string, std::vector<WriteRequest>, std::less<>>;

struct BatchWriteResult {
    CloudError error;
    // What the service did not take, to be sent again.
    BatchWrites unprocessed = {};
    bool ok() const { return !error; }
};

struct CreateTableResult {
    CloudError error;
    bool ok() const { return !error; }
};

class TableStore {
public:
    // At most this many writes go in one batch.
    static constexpr size_t batchLimit = 25;
    // A page's rows are read, and handed on, at most this many in a frame: a server may answer thousands at once.
    static constexpr size_t rowsPerFrame = 500;

    virtual ~TableStore() = default;

    virtual void createTable(TableSchema schema, Reply<CreateTableResult> done) = 0;
    virtual void getItem(GetItemRequest request, Reply<GetItemResult> done) = 0;
    virtual void putItem(PutItemRequest request, Reply<WriteResult> done) = 0;
    virtual void updateItem(UpdateItemRequest request, Reply<WriteResult> done) = 0;
    virtual void deleteItem(DeleteItemRequest request, Reply<WriteResult> done) = 0;
    virtual void query(QueryRequest request, Reply<PageResult> done) = 0;
    virtual void scan(ScanRequest request, Reply<PageResult> done) = 0;
    virtual void batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) = 0;

    // The same, for a routine to await.
    Answer<CreateTableResult> createTable(TableSchema schema) {
        return ask<CreateTableResult>(*this, &TableStore::createTable, schema);
    }
    Answer<GetItemResult> getItem(GetItemRequest request) {
        return ask<GetItemResult>(*this, &TableStore::getItem, request);
    }
    Answer<WriteResult> putItem(PutItemRequest request) {
        return ask<WriteResult>(*this, &TableStore::putItem, request);
    }
    Answer<WriteResult> updateItem(UpdateItemRequest request) {
        return ask<WriteResult>(*this, &TableStore::updateItem, request);
    }
    Answer<WriteResult> deleteItem(DeleteItemRequest request) {
        return ask<WriteResult>(*this, &TableStore::deleteItem, request);
    }
    Answer<PageResult> query(QueryRequest request) { return ask<PageResult>(*this, &TableStore::query, request); }
    Answer<PageResult> scan(ScanRequest request) { return ask<PageResult>(*this, &TableStore::scan, request); }
    Answer<BatchWriteResult> batchWrite(BatchWrites writes) {
        return ask<BatchWriteResult>(*this, &TableStore::batchWrite, writes);
    }
};

// Declares, in a store's public part, its answer to every request above, and brings back the awaitable forms that
// those answers would hide: one list for every kind of store.
#define TABLE_STORE_OVERRIDES                                                                           \
    using TableStore::batchWrite, TableStore::createTable, TableStore::deleteItem, TableStore::getItem, \
        TableStore::putItem, TableStore::query, TableStore::scan, TableStore::updateItem;               \
    void createTable(TableSchema schema, Reply<CreateTableResult> done) override;                       \
    void getItem(GetItemRequest request, Reply<GetItemResult> done) override;                           \
    void putItem(PutItemRequest request, Reply<WriteResult> done) override;                             \
    void updateItem(UpdateItemRequest request, Reply<WriteResult> done) override;                       \
    void deleteItem(DeleteItemRequest request, Reply<WriteResult> done) override;                       \
    void query(QueryRequest request, Reply<PageResult> done) override;                                  \
    void scan(ScanRequest request, Reply<PageResult> done) override;                                    \
    void batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) override

TableStore& tableStore();

}  // namespace puffmere
