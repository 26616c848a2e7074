// The cloud's tables reached through the maker's table proxy, so that every operation written for the table store runs
// over it unchanged. The proxy knows four requests; the others are made of them:
//   get      a query on the row's key, whose last row is the row
//   put      an insert (with its condition, when it has one)
//   update   an update
//   query    a query, every page in one reply
//   scan     a scan, likewise
//   batch    one insert per write, all sent; what was refused comes back as unprocessed
// Deleting rows and making tables are not the proxy's to do, and are refused in a later frame.
#pragma once

#include "platform/table_store.h"

namespace puffmere {

class ProxyTableStore : public TableStore {
public:
    using TableStore::batchWrite, TableStore::createTable, TableStore::deleteItem, TableStore::getItem,
        TableStore::putItem, TableStore::query, TableStore::scan, TableStore::updateItem;

    void createTable(TableSchema schema, Reply<CreateTableResult> done) override;
    void getItem(GetItemRequest request, Reply<GetItemResult> done) override;
    void putItem(PutItemRequest request, Reply<WriteResult> done) override;
    void updateItem(UpdateItemRequest request, Reply<WriteResult> done) override;
    void deleteItem(DeleteItemRequest request, Reply<WriteResult> done) override;
    void query(QueryRequest request, Reply<PageResult> done) override;
    void scan(ScanRequest request, Reply<PageResult> done) override;
    void batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) override;
};

// The one proxy table store of the run.
ProxyTableStore& proxyTableStore();

}  // namespace puffmere
