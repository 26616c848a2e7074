// The three shapes in which the cloud's operations send their requests, each written once: every page of a query or
// a scan, one after another; writes in batches of at most 25, each sent when the one before has answered; and several
// requests at once, joined when the last has answered.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/table_store.h"

namespace puffmere {

struct AllPagesResult {
    CloudError error;
    // What the pages read, also those before a page that failed.
    std::vector<Item> items = {};
    int pages = 0;
    bool ok() const { return !error; }
};

// Pages are asked for one at a time, each from the last key of the one before, until a page has none (or an empty
// one). A failure ends the read and keeps what came before it.
void readAllPages(TableStore& store, QueryRequest request, Reply<AllPagesResult> done);
void readAllPages(TableStore& store, ScanRequest request, Reply<AllPagesResult> done);
// The same, handing the rows of each page to `eachPage` as the page comes, rather than gathering them, at most
// TableStore::rowsPerFrame of them in a frame: a page of thousands is handed on over several, so that neither an answer
// of many pages nor one large page is worked through in one. The result holds no items.
using PageRows = std::function<void(std::vector<Item>)>;
void readAllPages(TableStore& store, QueryRequest request, PageRows eachPage, Reply<AllPagesResult> done);

struct BatchOutcome {
    // The first failure; the batches after it are not sent.
    CloudError error;
    // Writes that the service did not take; the operation decides whether to send them again.
    std::vector<WriteRequest> unprocessed = {};
    int requests = 0;
    // Every write was taken.
    bool ok() const { return !error && unprocessed.empty(); }
};

// Writes into one table in batches of at most 25, in order.
void writeInBatches(TableStore& store, std::string table, std::vector<WriteRequest> writes, Reply<BatchOutcome> done);

// Starts every request at once and answers when all have, with the results in the order of the requests. Each
// request is a function that sends and hands its result to the reply it is given.
template <class Result>
void fanOut(std::vector<std::function<void(Reply<Result>)>> requests, Reply<std::vector<Result>> done) {
    struct Join {
        std::vector<std::optional<Result>> results;
        size_t waiting = 0;
        Reply<std::vector<Result>> done;
    };
    auto join = std::make_shared<Join>(
        Join{std::vector<std::optional<Result>>(requests.size()), requests.size(), std::move(done)});
    const auto finish = [join] {
        std::vector<Result> results;
        for (auto& result : join->results) results.push_back(std::move(*result));
        join->done(std::move(results));
    };
    if (requests.empty()) return finish();
    for (size_t at = 0; at < requests.size(); ++at) {
        requests[at]([join, at, finish](Result result) {
            join->results[at] = std::move(result);
            if (--join->waiting == 0) finish();
        });
    }
}

}  // namespace puffmere
