#include "platform/after_device_writes.h"

#include <deque>
#include <functional>

#include "engine/core/run_state.h"
#include "engine/storage/safe_file.h"

namespace puffmere {
namespace {

// Requests that wait for the writer, oldest first.
std::deque<std::function<void()>> waiting;

void sendWaiting() {
    // What one calls may ask for more, which then waits behind the rest.
    for (size_t count = waiting.size(); count > 0 && !waiting.empty(); --count) {
        std::function<void()> send = std::move(waiting.front());
        waiting.pop_front();
        send();
    }
}

void whenWritten(std::function<void()> send) {
    if (waiting.empty() && !engine::writesUnderWay()) return send();
    waiting.push_back(std::move(send));
    // One at a time, each after the saves that came before it.
    engine::afterWrites([](bool) {
        if (waiting.empty()) return;
        std::function<void()> next = std::move(waiting.front());
        waiting.pop_front();
        next();
    });
}

// A run that ends sends what waits, once the disk has what came before it, rather than lose it.
const engine::StartsOver sentAtTheEnd{[] {
                                          engine::finishWrites();
                                          sendWaiting();
                                      },
                                      engine::Reach::Run};

}  // namespace

void AfterDeviceWrites::createTable(TableSchema schema, Reply<CreateTableResult> done) {
    whenWritten([this, schema = std::move(schema), done = std::move(done)]() mutable {
        tables_().createTable(std::move(schema), std::move(done));
    });
}

void AfterDeviceWrites::getItem(GetItemRequest request, Reply<GetItemResult> done) {
    whenWritten([this, request = std::move(request), done = std::move(done)]() mutable {
        tables_().getItem(std::move(request), std::move(done));
    });
}

void AfterDeviceWrites::putItem(PutItemRequest request, Reply<WriteResult> done) {
    whenWritten([this, request = std::move(request), done = std::move(done)]() mutable {
        tables_().putItem(std::move(request), std::move(done));
    });
}

void AfterDeviceWrites::updateItem(UpdateItemRequest request, Reply<WriteResult> done) {
    whenWritten([this, request = std::move(request), done = std::move(done)]() mutable {
        tables_().updateItem(std::move(request), std::move(done));
    });
}

void AfterDeviceWrites::deleteItem(DeleteItemRequest request, Reply<WriteResult> done) {
    whenWritten([this, request = std::move(request), done = std::move(done)]() mutable {
        tables_().deleteItem(std::move(request), std::move(done));
    });
}

void AfterDeviceWrites::query(QueryRequest request, Reply<PageResult> done) {
    whenWritten([this, request = std::move(request), done = std::move(done)]() mutable {
        tables_().query(std::move(request), std::move(done));
    });
}

void AfterDeviceWrites::scan(ScanRequest request, Reply<PageResult> done) {
    whenWritten([this, request = std::move(request), done = std::move(done)]() mutable {
        tables_().scan(std::move(request), std::move(done));
    });
}

void AfterDeviceWrites::batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) {
    whenWritten([this, writes = std::move(writes), done = std::move(done)]() mutable {
        tables_().batchWrite(std::move(writes), std::move(done));
    });
}

}  // namespace puffmere
