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
    TABLE_STORE_OVERRIDES;
};

// The one proxy table store of the run.
ProxyTableStore& proxyTableStore();

}  // namespace puffmere
