// A table store that hands every request to another, for tests and benchmarks that change or count what passes.
#pragma once

#include "platform/table_store.h"

namespace puffmere {

// Passes each call on to another table store, so that a test or benchmark can derive from it and
// override just the calls it wants to alter or count. Requests and reply callbacks are moved
// through, and the answer goes from the inner store to the caller's own callback. The
// using-declarations keep the base class's other overloads of these names callable, which the
// overrides would hide.
class ForwardingTables : public TableStore {
public:
    using TableStore::batchWrite, TableStore::createTable, TableStore::deleteItem, TableStore::getItem,
        TableStore::putItem, TableStore::query, TableStore::scan, TableStore::updateItem;

    explicit ForwardingTables(TableStore& inner) : inner_(inner) {}

    void createTable(TableSchema schema, Reply<CreateTableResult> done) override {
        inner_.createTable(std::move(schema), std::move(done));
    }
    void getItem(GetItemRequest request, Reply<GetItemResult> done) override {
        inner_.getItem(std::move(request), std::move(done));
    }
    void putItem(PutItemRequest request, Reply<WriteResult> done) override {
        inner_.putItem(std::move(request), std::move(done));
    }
    void updateItem(UpdateItemRequest request, Reply<WriteResult> done) override {
        inner_.updateItem(std::move(request), std::move(done));
    }
    void deleteItem(DeleteItemRequest request, Reply<WriteResult> done) override {
        inner_.deleteItem(std::move(request), std::move(done));
    }
    void query(QueryRequest request, Reply<PageResult> done) override {
        inner_.query(std::move(request), std::move(done));
    }
    void scan(ScanRequest request, Reply<PageResult> done) override {
        inner_.scan(std::move(request), std::move(done));
    }
    void batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) override {
        inner_.batchWrite(std::move(writes), std::move(done));
    }

protected:
    // Not owned, so it must outlive this object. Protected, so that an override can still reach
    // the real store.
    TableStore& inner_;
};

}  // namespace puffmere
