// The cloud's ports in tests: a fresh embedded cloud in the test's own folder, and waiting for answers.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/embedded_cloud.h"
#include "platform/forwarding_tables.h"
#include "support/test.h"

namespace puffmere {

// Runs frames until the condition holds, in real time, since a server on the network answers in real time. Once a wait
// of a test has run out, its later waits get a second each: a cloud that stopped answering fails the test at once
// rather than at every step of it.
inline const testing::TestInfo*& lastGaveUpIn() {
    static const testing::TestInfo* test = nullptr;
    return test;
}
// The seconds that a wait of the running test, asked for so long, gets.
inline double answerWait(double realSeconds) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    return test && test == lastGaveUpIn() ? std::min(realSeconds, 1.0) : realSeconds;
}
inline bool runUntilAnswered(const std::function<bool()>& condition, double realSeconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(answerWait(realSeconds));
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            lastGaveUpIn() = testing::UnitTest::GetInstance()->current_test_info();
            return false;
        }
        Application::step();
        if (!condition()) std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

// Sends through `call`, runs frames until the answer is there and gives it; `none` where no answer came. With `later`,
// an answer that came within the call fails the test, as a port's must come in a later frame.
template <class Result, class Call>
Result answerOf(Call call, Result none = {}, bool later = false) {
    std::optional<Result> result;
    call([&](Result answer) { result = std::move(answer); });
    if (later) EXPECT_FALSE(result) << "an answer came within the call";
    EXPECT_TRUE(runUntilAnswered([&] { return result.has_value(); })) << "no answer came";
    return result ? std::move(*result) : std::move(none);
}

// The same for a cloud port's request.
template <class Result, class Call>
Result waitFor(Call call) {
    return answerOf<Result>(std::move(call), Result{{CloudFault::Network, "no answer came"}}, true);
}

// The same for a request sent by a port's awaitable form.
template <class Result>
Result waitFor(Answer<Result> answer) {
    EXPECT_FALSE(answer.await_ready()) << "an answer came within the call";
    EXPECT_TRUE(runUntilAnswered([&] { return answer.await_ready(); })) << "no answer came";
    return answer.await_ready() ? answer.await_resume() : Result{{CloudFault::Network, "no answer came"}};
}

// The same for each operation of the table and object stores.
class CloudCalls {
public:
    CloudCalls(TableStore& tables, ObjectStore& objects) : tables_(tables), objects_(objects) {}

    CreateTableResult createTable(TableSchema schema) { return waitFor(tables_.createTable(std::move(schema))); }
    GetItemResult get(GetItemRequest request) { return waitFor(tables_.getItem(std::move(request))); }
    WriteResult put(PutItemRequest request) { return waitFor(tables_.putItem(std::move(request))); }
    WriteResult update(UpdateItemRequest request) { return waitFor(tables_.updateItem(std::move(request))); }
    WriteResult remove(DeleteItemRequest request) { return waitFor(tables_.deleteItem(std::move(request))); }
    PageResult query(QueryRequest request) { return waitFor(tables_.query(std::move(request))); }
    PageResult scan(ScanRequest request) { return waitFor(tables_.scan(std::move(request))); }
    BatchWriteResult batch(BatchWrites writes) { return waitFor(tables_.batchWrite(std::move(writes))); }
    PutObjectResult createBucket(std::string bucket) { return waitFor(objects_.createBucket(std::move(bucket))); }
    ListObjectsResult list(ListObjectsRequest request) { return waitFor(objects_.listObjects(std::move(request))); }
    GetObjectResult download(std::string bucket, std::string key) {
        return waitFor(objects_.getObject(std::move(bucket), std::move(key)));
    }
    PutObjectResult upload(std::string bucket, std::string key, std::string bytes) {
        return waitFor(objects_.putObject(std::move(bucket), std::move(key), std::move(bytes)));
    }

    // Every row of a query or a scan, page by page.
    std::vector<Item> queryAll(QueryRequest request, int* pages = nullptr) {
        return readAll(std::move(request), pages);
    }
    std::vector<Item> scanAll(ScanRequest request, int* pages = nullptr) { return readAll(std::move(request), pages); }

private:
    template <class Request>
    std::vector<Item> readAll(Request request, int* pages) {
        std::vector<Item> rows;
        for (int page = 1;; ++page) {
            PageResult result;
            if constexpr (std::is_same_v<Request, QueryRequest>)
                result = query(request);
            else
                result = scan(request);
            EXPECT_TRUE(result.ok()) << result.error.message;
            std::ranges::move(result.items, std::back_inserter(rows));
            if (pages) *pages = page;
            if (!result.ok() || !result.lastEvaluatedKey || result.lastEvaluatedKey->empty() || page > 1000)
                return rows;
            request.exclusiveStartKey = result.lastEvaluatedKey;
        }
    }

    TableStore& tables_;
    ObjectStore& objects_;
};

inline AttributeValue number(std::string_view text) { return AttributeValue::number(text).value(); }

}  // namespace puffmere
