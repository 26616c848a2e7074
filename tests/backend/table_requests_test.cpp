/*
 * Checks how long reads and writes are cut into pieces and put together again: writes into
 * batches, queries into pages, large pages into slices, and separate reads into one joint answer.
 * A logging store wraps the embedded one and records requests and answers in one list, so the
 * order of entries shows whether a request waited for the answer before it. Another store answers
 * at once with a page of any size. Failures are injected to see what a caller still receives.
 */
#include "backend/table_requests.h"

#include "engine/core/paths.h"
#include "platform/cloud_fixture.h"
#include "support/folders.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// The embedded store, with a log of when each request went out and when its answer came.
class LoggingStore : public EmbeddedTableStore {
public:
    using EmbeddedTableStore::batchWrite, EmbeddedTableStore::query, EmbeddedTableStore::scan;
    // Requests and answers share this one list, which is what lets a test check their order.
    std::vector<std::string> log;
    // The query of this number is dropped on the way.
    int dropQuery = 0;

    void query(QueryRequest request, Reply<PageResult> done) override {
        log.push_back("query");
        // The count starts at 1, so a dropQuery of 0 drops nothing. The failure is set before the
        // query is passed on, so that it meets this very query.
        if (++queries_ == dropQuery) EmbeddedCloud::instance().failNext = 1;
        EmbeddedTableStore::query(std::move(request), [this, done = std::move(done)](PageResult page) {
            // The size is logged before the page is moved on to the caller. The callback holds
            // this store's address, so the store has to outlive its open requests.
            log.push_back("page of " + std::to_string(page.items.size()));
            done(std::move(page));
        });
    }
    void batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) override {
        // Counts the rows of the first table only and needs at least one table in the request,
        // because begin() is dereferenced.
        log.push_back("batch of " + std::to_string(writes.begin()->second.size()));
        EmbeddedTableStore::batchWrite(std::move(writes), [this, done = std::move(done)](BatchWriteResult result) {
            log.push_back(result.ok() ? "written" : "refused");
            done(std::move(result));
        });
    }

private:
    int queries_ = 0;
};

class TableRequests : public testing::Test {
protected:
    void SetUp() override { setCloudFolder(folder_.path()); }

    // Rows share one id and differ in LevelNo, counted from 1, so index 27 holds level 28.
    std::vector<WriteRequest> levels(int count, std::string id = "a") {
        std::vector<WriteRequest> writes;
        for (int level = 1; level <= count; ++level) writes.push_back({Item{{"Unique_Id", id}, {"LevelNo", level}}});
        return writes;
    }

    // Members are destroyed in reverse order: the store goes first and the temporary folder last.
    engine::TemporaryFolder folder_;
    RestoredFolders restored_;
    LoggingStore store;
};

TEST_F(TableRequests, SixtyWritesGoAsTwentyFiveTwentyFiveAndTenEachAfterTheLastAnswer) {
    const auto outcome =
        waitFor<BatchOutcome>([&](auto done) { writeInBatches(store, "pf_leveldata", levels(60), done); });
    EXPECT_TRUE(outcome.ok()) << outcome.error.message;
    EXPECT_EQ(outcome.requests, 3);
    EXPECT_THAT(store.log, ElementsAre("batch of 25", "written", "batch of 25", "written", "batch of 10", "written"));
}

TEST_F(TableRequests, AFailedBatchStopsTheRestAndSaysWhatIsMissing) {
    // Clears a failure an earlier test may have left on the shared cloud, so that only the bad row
    // can cause the refusal.
    EmbeddedCloud::instance().failNext = 0;
    auto writes = levels(30);
    // Index 27 falls in the second batch, indexes 25 to 29. One bad row refuses that batch whole,
    // which is why five rows are reported as unprocessed and not one.
    writes[27] = {Item{{"Unique_Id", "a"}}};  // a row without its range key
    const auto outcome = waitFor<BatchOutcome>([&](auto done) { writeInBatches(store, "pf_leveldata", writes, done); });
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error.fault, CloudFault::Validation);
    EXPECT_EQ(outcome.unprocessed.size(), 5u);
}

TEST_F(TableRequests, AllPagesComeOneAfterAnotherAndAFailureKeepsWhatCameBefore) {
    ASSERT_TRUE(waitFor<BatchOutcome>([&](auto done) { writeInBatches(store, "pf_leveldata", levels(5), done); }).ok());
    store.log.clear();
    // The last value limits a page to 2 rows, so five rows come as 2, 2 and 1.
    QueryRequest request{"pf_leveldata", {}, "Unique_Id = :id", {}, {}, {}, {{":id", "a"}}, 2};
    const auto read = waitFor<AllPagesResult>([&](auto done) { readAllPages(store, request, done); });
    EXPECT_EQ(read.items.size(), 5u);
    EXPECT_EQ(read.pages, 3);
    EXPECT_THAT(store.log, ElementsAre("query", "page of 2", "query", "page of 2", "query", "page of 1"));

    // The second page of the next read is dropped on the way.
    store.dropQuery = 5;
    const auto partial = waitFor<AllPagesResult>([&](auto done) { readAllPages(store, request, done); });
    EXPECT_EQ(partial.error.fault, CloudFault::Network);
    EXPECT_EQ(partial.items.size(), 2u);
    EXPECT_EQ(partial.pages, 2);
}

// A store that answers every query with one page of this many rows, as a server may send thousands at once.
class OneLargePage : public EmbeddedTableStore {
public:
    using EmbeddedTableStore::query;
    size_t rows = 0;

    void query(QueryRequest, Reply<PageResult> done) override {
        PageResult page;
        for (size_t row = 0; row < rows; ++row) page.items.push_back({{"LevelNo", static_cast<int>(row)}});
        done(std::move(page));
    }
};

// However many rows one page holds, they are handed on a slice a frame, in order, the first slice at once.
TEST_F(TableRequests, ALargePageIsHandedOnASliceAFrame) {
    constexpr size_t slice = TableStore::rowsPerFrame;
    // No rows still hand on one empty slice, an exact slice is not followed by an empty one, and 2
    // * slice + 7 rows take three slices.
    const struct {
        size_t rows;
        std::vector<size_t> slices;
    } cases[] = {{0, {0}}, {slice, {slice}}, {2 * slice + 7, {slice, slice, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        OneLargePage large;
        large.rows = c.rows;
        std::vector<size_t> handed;
        std::vector<int> order;
        std::optional<AllPagesResult> read;
        readAllPages(
            large, QueryRequest{"pf_leveldata"},
            [&](std::vector<Item> items) {
                handed.push_back(items.size());
                for (const Item& item : items) order.push_back(static_cast<int>(*item.at("LevelNo").integer()));
            },
            [&](AllPagesResult result) { read = std::move(result); });
        // The first slice came within the call, so n slices need n - 1 frames; with a single slice
        // the loop is skipped and the result must already be there.
        for (size_t frame = 1; frame < c.slices.size(); ++frame) {
            EXPECT_EQ(handed.size(), frame) << "one slice a frame";
            EXPECT_FALSE(read);
            runFrames(1);
        }
        ASSERT_TRUE(read) << "answered with the last slice";
        EXPECT_TRUE(read->ok());
        EXPECT_EQ(read->pages, 1);
        EXPECT_EQ(handed, c.slices);
        ASSERT_EQ(order.size(), c.rows);
        for (size_t at = 0; at < order.size(); ++at) ASSERT_EQ(order[at], static_cast<int>(at));
    }
}

TEST_F(TableRequests, AFanOutAnswersOnceWithEveryResultInOrder) {
    std::vector<std::function<void(Reply<GetItemResult>)>> reads;
    for (const char* id : {"x", "y", "z"})
        reads.push_back([this, id](Reply<GetItemResult> done) {
            store.getItem({"pf_userprofile", {{"Unique_Id", id}}}, std::move(done));
        });
    // Only y is stored, so the middle read alone finds a row and a mixed-up order would show.
    ASSERT_TRUE(
        waitFor<WriteResult>([&](auto done) { store.putItem({"pf_userprofile", {{"Unique_Id", "y"}}}, done); }).ok());
    int answers = 0;
    std::vector<GetItemResult> results;
    fanOut<GetItemResult>(std::move(reads), [&](std::vector<GetItemResult> all) {
        ++answers;
        results = std::move(all);
    });
    // The joint answer does not come within the call itself; it needs frames to run.
    EXPECT_EQ(answers, 0);
    runFrames(3);
    EXPECT_EQ(answers, 1);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[0].item);
    EXPECT_TRUE(results[1].item);
    EXPECT_FALSE(results[2].item);
}

}  // namespace
}  // namespace puffmere
