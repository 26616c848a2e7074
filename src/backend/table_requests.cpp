/*
 * Turns long reads and writes into chains of callbacks: each reply sends the next request, so two
 * requests of one chain are not out together. The result travels along the chain in a shared
 * pointer and is moved into `done` at the end or at the first failure. The store is held by
 * reference and must outlive the chain. Rows are either gathered or handed on in slices, and in
 * the second case the next page is asked for after the last slice.
 */
#include "backend/table_requests.h"

#include "engine/core/event.h"
#include "engine/routine/calls.h"

namespace puffmere {
namespace {

// Hands the rows on a slice a frame, the first in this one, and then goes on.
void handOn(std::shared_ptr<std::vector<Item>> rows, size_t first, PageRows eachPage, std::function<void()> then) {
    const size_t end = std::min(rows->size(), first + TableStore::rowsPerFrame);
    const bool last = end == rows->size();
    // A page that fits into one slice is moved as a whole. An empty page comes here too, so
    // eachPage may be given no rows.
    if (first == 0 && last)
        eachPage(std::move(*rows));
    else
        eachPage({std::make_move_iterator(rows->begin() + std::ptrdiff_t(first)),
                  std::make_move_iterator(rows->begin() + std::ptrdiff_t(end))});
    if (last) return then();
    // If rowsPerFrame were 100, 250 rows would go as 0-99, 100-199 and 200-249, in three calls of
    // this function. The vector is shared and keeps its size, so the positions stay valid from
    // frame to frame.
    engine::scheduleCall({engine::thisRun()->life(), nullptr,
                          [rows = std::move(rows), end, eachPage = std::move(eachPage), then = std::move(then)] {
                              handOn(rows, end, eachPage, then);
                          },
                          "page rows", engine::Clock::Real},
                         0);
}

template <class Request>
void readFrom(TableStore& store, Request request, std::shared_ptr<AllPagesResult> read, PageRows eachPage,
              Reply<AllPagesResult> done) {
    const auto next = [&store, request, read, eachPage = std::move(eachPage),
                       done = std::move(done)](PageResult page) mutable {
        // Counted before the check, so a page that failed is in the number as well.
        ++read->pages;
        if (!page.ok()) {
            read->error = std::move(page.error);
            return done(std::move(*read));
        }
        auto goOn = [&store, request = std::move(request), read, eachPage, done = std::move(done),
                     last = std::move(page.lastEvaluatedKey)]() mutable {
            if (!last || last->empty()) return done(std::move(*read));
            request.exclusiveStartKey = std::move(last);
            readFrom(store, std::move(request), read, std::move(eachPage), std::move(done));
        };
        if (!eachPage) {
            std::ranges::move(page.items, std::back_inserter(read->items));
            return goOn();
        }
        handOn(std::make_shared<std::vector<Item>>(std::move(page.items)), 0, eachPage, std::move(goOn));
    };
    if constexpr (std::is_same_v<Request, QueryRequest>)
        store.query(std::move(request), std::move(next));
    else
        store.scan(std::move(request), std::move(next));
}

void writeFrom(TableStore& store, std::string table, std::shared_ptr<std::vector<WriteRequest>> writes, size_t first,
               std::shared_ptr<BatchOutcome> outcome, Reply<BatchOutcome> done) {
    // Ends the chain, and answers an empty list at once without sending a request.
    if (first >= writes->size()) return done(std::move(*outcome));
    // With a limit of 25, 60 writes go as 0-24, 25-49 and 50-59, which makes three requests.
    const size_t end = std::min(writes->size(), first + TableStore::batchLimit);
    BatchWrites batch{{table, {writes->begin() + std::ptrdiff_t(first), writes->begin() + std::ptrdiff_t(end)}}};
    ++outcome->requests;
    store.batchWrite(std::move(batch), [&store, table, writes, first, end, outcome,
                                        done = std::move(done)](BatchWriteResult result) mutable {
        if (!result.ok()) {
            outcome->error = std::move(result.error);
            // The writes of this batch and of those not sent are not in the table.
            outcome->unprocessed.assign(writes->begin() + std::ptrdiff_t(first), writes->end());
            return done(std::move(*outcome));
        }
        // Writes that were not taken do not stop the chain: the outcome may carry no error and
        // still not be ok().
        for (auto& [name, unprocessed] : result.unprocessed)
            std::ranges::move(unprocessed, std::back_inserter(outcome->unprocessed));
        writeFrom(store, std::move(table), writes, end, outcome, std::move(done));
    });
}

}  // namespace

void readAllPages(TableStore& store, QueryRequest request, Reply<AllPagesResult> done) {
    readFrom(store, std::move(request), std::make_shared<AllPagesResult>(), nullptr, std::move(done));
}

void readAllPages(TableStore& store, ScanRequest request, Reply<AllPagesResult> done) {
    readFrom(store, std::move(request), std::make_shared<AllPagesResult>(), nullptr, std::move(done));
}

void readAllPages(TableStore& store, QueryRequest request, PageRows eachPage, Reply<AllPagesResult> done) {
    readFrom(store, std::move(request), std::make_shared<AllPagesResult>(), std::move(eachPage), std::move(done));
}

void writeInBatches(TableStore& store, std::string table, std::vector<WriteRequest> writes, Reply<BatchOutcome> done) {
    writeFrom(store, std::move(table), std::make_shared<std::vector<WriteRequest>>(std::move(writes)), 0,
              std::make_shared<BatchOutcome>(), std::move(done));
}

}  // namespace puffmere
