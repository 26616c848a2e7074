/*
 * Wraps each table request in the same two steps: wait until the road is ready for the call, then
 * send and pass any failure to the error hook. Calls return at once and the result arrives through
 * the reply, so the closures own copies of the call, the request and the reply. ensureRowAndCount
 * chains these steps into look, then insert or count.
 */
#include "backend/live_tables.h"

#include <fmt/format.h>

#include "backend/table_requests.h"
#include "core/date_time.h"
#include "save/ip_address_manager.h"

namespace puffmere {
namespace {

// When the road is not ready, `send` is dropped and the caller's reply is not called at all. The
// closures given here move their request out, so each is good for one run.
void whenReady(const LiveCall& call, std::function<void()> send) {
    whenRoadReady(call.road, call.needs, [send = std::move(send)](bool ready) {
        if (ready) send();
    });
}

// Lets a caller leave the reply out, while the code below calls it without a test.
template <class Result>
Reply<Result> orNothing(Reply<Result> done) {
    return done ? done : [](Result) {};
}

}  // namespace

bool reported(const LiveCall& call, const CloudError& error) {
    if (!error) return true;
    // With logLive off, a Live player's failure is not logged, but the caller still gets false.
    if (call.logLive || IpAddressManager::Instance().gameUserType != GameUser::Live) DebugLogs(call.log, error.message);
    return false;
}

// `done` is called without a test, so it must be given. It gets an empty optional for a missing
// row and is not called after a failed read.
void liveGet(const LiveCall& call, GetItemRequest request, Reply<std::optional<Item>> done) {
    whenReady(call, [call, request = std::move(request), done = std::move(done)]() mutable {
        call.road.tables().getItem(std::move(request), [call, done](GetItemResult result) {
            if (reported(call, result.error)) done(std::move(result.item));
        });
    });
}

// Answers false for a failed put, a refused condition included, and nothing when the road was not
// ready.
void livePut(const LiveCall& call, PutItemRequest request, Reply<bool> done) {
    whenReady(call, [call, request = std::move(request), done = orNothing(std::move(done))]() mutable {
        call.road.tables().putItem(std::move(request),
                                   [call, done](WriteResult result) { done(reported(call, result.error)); });
    });
}

void liveUpdate(const LiveCall& call, UpdateItemRequest request, Reply<bool> done) {
    whenReady(call, [call, request = std::move(request), done = orNothing(std::move(done))]() mutable {
        call.road.tables().updateItem(std::move(request),
                                      [call, done](WriteResult result) { done(reported(call, result.error)); });
    });
}

void liveScanAll(const LiveCall& call, ScanRequest request, Reply<std::vector<Item>> done) {
    whenReady(call, [call, request = std::move(request), done = std::move(done)]() mutable {
        readAllPages(call.road.tables(), std::move(request), [call, done](AllPagesResult pages) {
            // The result is ignored on purpose: `done` runs after a failure too, with the items
            // read before it.
            reported(call, pages.error);
            done(std::move(pages.items));
        });
    });
}

UpdateItemRequest counterUpdate(std::string_view table, Item key, const std::vector<std::string_view>& counters,
                                bool stamp) {
    UpdateItemRequest request{.table = std::string(table), .key = std::move(key), .values = {{":val", 1}}};
    std::string terms;
    // Placeholders run from #a to #z, so 26 counters are the limit. Two counters give "#a = #a +
    // :val, #b = #b + :val".
    char name = 'a';
    for (const std::string_view counter : counters) {
        const std::string placeholder = fmt::format("#{}", name++);
        request.names.emplace(placeholder, counter);
        terms += fmt::format("{}{} = {} + :val", terms.empty() ? "" : ", ", placeholder, placeholder);
    }
    if (stamp) {
        const UnixTime now = IpAddressManager::GetCurrentServerTime();
        // Two letters, so that they cannot meet a counter's placeholder.
        request.names.emplace("#aa", "UpdatedDate");
        request.names.emplace("#bb", "UpdatedDateTime");
        request.values.emplace(":val1", isoDateText(now));
        request.values.emplace(":val2", isoDateTimeText(now));
        // The leading comma needs at least one counter before it.
        terms += ", #aa = :val1, #bb = :val2";
    }
    request.update = "SET " + terms;
    return request;
}

void ensureRowAndCount(const RowCount& calls, std::string_view table, Item key, Item fresh, std::string_view counter,
                       Reply<bool> done) {
    // Taken before `key` is moved away below. The key must not be empty, and its first attribute
    // is the one that the insert's condition tests.
    const std::string hashName = key.begin()->first;
    PutItemRequest insert{.table = std::string(table),
                          .item = std::move(fresh),
                          .condition = "attribute_not_exists(#k)",
                          .names = {{"#k", hashName}}};
    UpdateItemRequest count = counterUpdate(table, key, {counter});
    liveGet(calls.look, {.table = std::string(table), .key = std::move(key)},
            [calls, insert = std::move(insert), count = std::move(count), done](std::optional<Item> row) mutable {
                if (row) return liveUpdate(calls.count, std::move(count), done);
                // Sent without livePut, whose plain bool could not tell a lost race from a real
                // failure.
                whenReady(calls.insert, [calls, insert = std::move(insert), count = std::move(count), done]() mutable {
                    calls.insert.road.tables().putItem(std::move(insert),
                                                       [calls, count = std::move(count), done](WriteResult made) {
                                                           // Another player made the row between the look and the
                                                           // insert: count on theirs.
                                                           if (made.error.fault == CloudFault::ConditionFailed)
                                                               return liveUpdate(calls.count, count, done);
                                                           // A row made here answers true without a further
                                                           // count, as `fresh` holds this one; any other fault
                                                           // is reported and answers false.
                                                           done(reported(calls.insert, made.error));
                                                       });
                });
            });
}

}  // namespace puffmere
