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

    TABLE_STORE_OVERRIDES;

private:
    // The store in use when the request goes.
    TableStore& (*tables_)();
};

}  // namespace puffmere
