#include "platform/after_device_writes.h"

#include <deque>
#include <functional>

#include "engine/core/run_state.h"
#include "engine/storage/safe_file.h"

namespace puffmere {
namespace {

// Requests that wait for the writer, oldest first, each told whether the saves before it reached the disk.
std::deque<std::function<void(bool saved)>> waiting;

void sendWaiting(bool saved) {
    // What one calls may ask for more, which then waits behind the rest.
    for (size_t count = waiting.size(); count > 0 && !waiting.empty(); --count) {
        std::function<void(bool)> send = std::move(waiting.front());
        waiting.pop_front();
        send(saved);
    }
}

void whenWritten(std::function<void(bool saved)> send) {
    if (waiting.empty() && engine::allSaved()) return send(true);
    waiting.push_back(std::move(send));
    // One at a time, each after the saves that came before it.
    engine::afterWrites([](bool saved) {
        if (waiting.empty()) return;
        std::function<void(bool)> next = std::move(waiting.front());
        waiting.pop_front();
        next(saved);
    });
}

// A change whose device saves did not reach the disk does not go: what asked hears that the cloud was not reached, as
// it would of a lost connection, and asks again as it would then. A read tells the cloud of nothing, and goes.
enum class Tells { Nothing, AChange };

template <class Result, class Request>
void sendWhenWritten(TableStore& (*tables)(), void (TableStore::*send)(Request, Reply<Result>), Tells tells,
                     Request request, Reply<Result> done) {
    whenWritten([=, request = std::move(request), done = std::move(done)](bool saved) mutable {
        if (saved || tells == Tells::Nothing) return (tables().*send)(std::move(request), std::move(done));
        Result unsent;
        unsent.error = {CloudFault::Network, "the device's saves before it are not on its disk"};
        done(std::move(unsent));
    });
}

// A run that ends sends what waits, once the disk has what came before it, rather than lose it.
const engine::StartsOver sentAtTheEnd{[] {
                                          engine::finishWrites();
                                          sendWaiting(engine::allSaved());
                                      },
                                      engine::Reach::Run};

}  // namespace

void AfterDeviceWrites::createTable(TableSchema schema, Reply<CreateTableResult> done) {
    sendWhenWritten(tables_, &TableStore::createTable, Tells::AChange, std::move(schema), std::move(done));
}

void AfterDeviceWrites::getItem(GetItemRequest request, Reply<GetItemResult> done) {
    sendWhenWritten(tables_, &TableStore::getItem, Tells::Nothing, std::move(request), std::move(done));
}

void AfterDeviceWrites::putItem(PutItemRequest request, Reply<WriteResult> done) {
    sendWhenWritten(tables_, &TableStore::putItem, Tells::AChange, std::move(request), std::move(done));
}

void AfterDeviceWrites::updateItem(UpdateItemRequest request, Reply<WriteResult> done) {
    sendWhenWritten(tables_, &TableStore::updateItem, Tells::AChange, std::move(request), std::move(done));
}

void AfterDeviceWrites::deleteItem(DeleteItemRequest request, Reply<WriteResult> done) {
    sendWhenWritten(tables_, &TableStore::deleteItem, Tells::AChange, std::move(request), std::move(done));
}

void AfterDeviceWrites::query(QueryRequest request, Reply<PageResult> done) {
    sendWhenWritten(tables_, &TableStore::query, Tells::Nothing, std::move(request), std::move(done));
}

void AfterDeviceWrites::scan(ScanRequest request, Reply<PageResult> done) {
    sendWhenWritten(tables_, &TableStore::scan, Tells::Nothing, std::move(request), std::move(done));
}

void AfterDeviceWrites::batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) {
    sendWhenWritten(tables_, &TableStore::batchWrite, Tells::AChange, std::move(writes), std::move(done));
}

}  // namespace puffmere
