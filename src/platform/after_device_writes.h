// The cloud hears of nothing before the device's own saves that came before it are on the disk: a request waits, in
// the order it was made, until the writer is done with all that it was handed until then, and where the disk refused
// any of them a change does not go, and is answered as one that found no connection. So a kill never leaves the cloud
// knowing of a step, such as a claim or a numbered addition, that the device forgot, and no frame waits for it.
#pragma once

#include "platform/table_store.h"

namespace puffmere {

class AfterDeviceWrites final : public TableStore {
public:
    explicit AfterDeviceWrites(TableStore& (*tables)()) : tables_(tables) {}

    void createTable(TableSchema schema, Reply<CreateTableResult> done) override;
    void getItem(GetItemRequest request, Reply<GetItemResult> done) override;
    void putItem(PutItemRequest request, Reply<WriteResult> done) override;
    void updateItem(UpdateItemRequest request, Reply<WriteResult> done) override;
    void deleteItem(DeleteItemRequest request, Reply<WriteResult> done) override;
    void query(QueryRequest request, Reply<PageResult> done) override;
    void scan(ScanRequest request, Reply<PageResult> done) override;
    void batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) override;

    using TableStore::batchWrite;
    using TableStore::createTable;
    using TableStore::deleteItem;
    using TableStore::getItem;
    using TableStore::putItem;
    using TableStore::query;
    using TableStore::scan;
    using TableStore::updateItem;

private:
    // The store in use when the request goes.
    TableStore& (*tables_)();
};

}  // namespace puffmere
