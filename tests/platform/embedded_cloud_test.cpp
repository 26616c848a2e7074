/*
 * Checks the embedded cloud, which answers table and object requests from SQLite tables and files
 * in a local folder, from its first seeding to the text form of its rows. The fixture points that
 * cloud at a temporary folder. Requests then go either through the `cloud` helper, which hands
 * back the result directly, or through a store with a callback that runs in a later frame, so
 * those tests run frames before they look. The embedded cloud is one shared instance, so told
 * failures, kept requests and reachability carry over between requests until something clears
 * them. Storage tests open `EmbeddedTables` on a file of their own, and the tests at the end need
 * no cloud folder: they compare number, row and JSON conversions with known or independently built
 * results.
 */
#include "platform/embedded_cloud.h"

#include <sys/stat.h>

#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "platform/attribute_json.h"
#include "platform/cloud_fixture.h"
#include "platform/cloud_seed.h"
#include "platform/decimal_numbers.h"
#include "platform/local_device.h"
#include "platform/table_expression.h"
#include "support/folders.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Member order matters, because members are destroyed in reverse: `restored_` goes before
// `folder_`, so the folder settings are handled while the temporary folder still exists.
// `restored_` is also built before `SetUp` runs, and so before the cloud folder is changed.
class EmbeddedCloudTest : public testing::Test {
protected:
    void SetUp() override { setCloudFolder(folder_.path()); }

    engine::TemporaryFolder folder_;
    RestoredFolders restored_;
    EmbeddedTableStore tables_;
    EmbeddedObjectStore objects_;
    CloudCalls cloud{tables_, objects_};
};

TEST_F(EmbeddedCloudTest, TheFirstOpeningSeedsTheGamesTablesAndBucketsOnce) {
    const ScanRequest episodes{"pf_episodeupdate"};
    const std::vector<Item> rows = cloud.scanAll(episodes);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().at("AppVersion").text(), PUFFMERE_VERSION);
    EXPECT_EQ(rows.front().at("TotalLevels"), AttributeValue(4335));
    const PageResult profile =
        cloud.query({"pf_userprofile", "FB_Id-index", "FB_Id = :fb", {}, {}, {}, {{":fb", "1"}}});
    EXPECT_TRUE(profile.ok()) << profile.error.message;
    EXPECT_TRUE(cloud.list({"pf-runtime-episodes"}).ok());

    // An operator's change survives the next opening.
    Item changed = rows.front();
    changed["TotalLevels"] = 4350;
    ASSERT_TRUE(cloud.put({"pf_episodeupdate", changed}).ok());
    // Naming the folder again closes the tables, so the next scan is a second opening of the same
    // files. An equal row count shows that nothing was seeded twice, and finding `changed` shows
    // that the seed did not overwrite it.
    setCloudFolder(folder_.path());
    const std::vector<Item> again = cloud.scanAll(episodes);
    EXPECT_EQ(again.size(), rows.size());
    EXPECT_THAT(again, testing::Contains(changed));
}

// Noise over pages in the middle, which no request may read for a long time: the opening finds it, and the first
// request is answered from new tables.
TEST_F(EmbeddedCloudTest, DamageAnywhereInTheTablesIsFoundWhenTheyOpen) {
    // Enough rows to make the file longer than 73,728 bytes, the end of the stretch overwritten
    // below.
    for (int row = 0; row < 400; ++row)
        ASSERT_TRUE(cloud.put({"pf_userprofile", {{"Unique_Id", fmt::format("player-{}", row)}, {"Gold", row}}}).ok());
    const std::filesystem::path file = folder_.path() / "tables.sqlite";
    setCloudFolder(folder_.path());  // closes the tables
    // The noise must fall wholly on pages that exist. Past the end of the file it would lengthen
    // the file and damage no page.
    ASSERT_GT(std::filesystem::file_size(file), 65536u + 8192u);
    std::string noise(8192, '\0');
    // The same bytes in each run: 7, 138, 13 and so on, taken modulo 256. As 131 is odd, the
    // pattern passes through all 256 byte values before it repeats.
    for (size_t at = 0; at < noise.size(); ++at) noise[at] = static_cast<char>(at * 131 + 7);
    // Opened for reading as well as writing, since writing alone would truncate the file. The
    // stream is a temporary, so it is flushed and closed at the end of this statement, before the
    // check below opens the file.
    std::fstream(file, std::ios::in | std::ios::out | std::ios::binary).seekp(65536).write(noise.data(), 8192);

    // Shows that the noise really is damage that the check detects; the rest of the test means
    // nothing without it. This connection is a temporary too and is gone before the cloud opens
    // the file.
    EXPECT_THROW(EmbeddedTables(file).checkIntact(), TablesFault);
    std::vector<bool> toldOf;
    // Declared after `toldOf`, so it is destroyed first, while the vector that the callback writes
    // to is still there.
    const engine::Tracked listener;
    cloudSetUpAgain.subscribe(&listener,
                              [&](const std::filesystem::path&, bool metByRequest) { toldOf.push_back(metByRequest); });
    const GetItemResult read = cloud.get({"pf_userprofile", {{"Unique_Id", "player-7"}}});
    EXPECT_TRUE(read.ok()) << read.error.message;
    EXPECT_FALSE(read.item) << "the new tables hold none of the damaged file's rows";
    // Exactly one notice, with `metByRequest` false: the opening itself found the damage, although
    // it was this request that caused the opening.
    EXPECT_THAT(toldOf, ElementsAre(false));
    // The damaged file is set aside under a new name, not deleted, and an intact one stands in its
    // place.
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".damaged"));
    EXPECT_NO_THROW(EmbeddedTables(file).checkIntact());
}

TEST_F(EmbeddedCloudTest, SeedTimesCountFromTheFirstOpening) {
    const std::int64_t opening = 1773144000;  // 2026-03-10 12:00:00
    EXPECT_EQ(fillSeedText("{{opening}}", opening), "2026-03-10 12:00:00");
    // Three days are added to the whole time. Twelve hours back from noon is midnight of the same
    // day, and the `date:` form prints the day alone, hence still 2026-03-10.
    EXPECT_EQ(fillSeedText("from {{opening+3d}} to {{date:opening-12h}}", opening),
              "from 2026-03-13 12:00:00 to 2026-03-10");
    // `x` is no known unit, so that placeholder stays in the text as written, while the version
    // beside it is still filled in.
    EXPECT_EQ(fillSeedText("{{opening+2x}} {{version}}", opening), "{{opening+2x}} " PUFFMERE_VERSION);
}

TEST_F(EmbeddedCloudTest, AnswersComeInALaterFrameAndFailWhenToldOrOffline) {
    // Taking the requests also empties the list, so the indexes checked at the end count from this
    // test's first request.
    EmbeddedCloud::instance().takeRequests();
    std::optional<GetItemResult> answer;
    tables_.getItem({"pf_userprofile", {{"Unique_Id", "a"}}}, [&](GetItemResult result) { answer = result; });
    // The callback must not run inside `getItem` itself; callers may rely on their own code
    // finishing first.
    EXPECT_FALSE(answer);
    runFrames(2);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok());

    // A count of requests of any kind: the put and the first get use it up, and the second get is
    // served.
    EmbeddedCloud::instance().failNext = 2;
    EXPECT_EQ(cloud.put({"pf_userprofile", {{"Unique_Id", "a"}}}).error.fault, CloudFault::Network);
    EXPECT_EQ(cloud.get({"pf_userprofile", {{"Unique_Id", "a"}}}).error.fault, CloudFault::Network);
    EXPECT_TRUE(cloud.get({"pf_userprofile", {{"Unique_Id", "a"}}}).ok());
    // A get of an absent row succeeds with no item, so `ok()` alone does not tell whether the row
    // exists.
    EXPECT_FALSE(cloud.get({"pf_userprofile", {{"Unique_Id", "a"}}}).item) << "the failed put never arrived";

    // Reachability belongs to the shared local device, not to this fixture, so it is set back
    // below. The check in between is an `EXPECT`, which goes on after a failure and so reaches
    // that line.
    DevicePort::local().reachable = false;
    EXPECT_EQ(cloud.put({"pf_userprofile", {{"Unique_Id", "a"}}}).error.fault, CloudFault::Network);
    DevicePort::local().reachable = true;

    const std::vector<std::string> sent = EmbeddedCloud::instance().takeRequests();
    // One `getItem`, one put and three gets came before the device went offline. At least five
    // leaves open whether the offline put is listed too.
    ASSERT_GE(sent.size(), 5u);
    // The put that was told to fail is listed all the same: a request is noted when it is made,
    // whatever becomes of it.
    EXPECT_THAT(sent[1], HasSubstr("PutItem pf_userprofile"));
    EXPECT_TRUE(EmbeddedCloud::instance().takeRequests().empty());
}

// A failure told for one kind of request meets only that kind, a proxy request by the operation that it carries.
TEST_F(EmbeddedCloudTest, AFailureOfOneKindMeetsOnlyThatKind) {
    // `operation` and `table` describe the failure told; `request` is the text of the one request
    // that then meets it.
    struct Case {
        const char* operation;
        const char* table;
        const char* request;
        bool fails;
    };
    // An empty table matches any table. A proxy request can be met in two ways, by `POST` and its
    // address or by the operation and table inside it. The last case puts a table name in the
    // operation's place, which matches nothing although the request contains that word.
    const Case cases[] = {
        {"UpdateItem", "", R"(UpdateItem pf_userprofile {"Key":{}})", true},
        {"UpdateItem", "pf_leveldata", R"(UpdateItem pf_userprofile {"Key":{}})", false},
        {"UpdateItem", "pf_userprofile", "POST api4.php?game=PF UpdateItem pf_userprofile {}", true},
        {"POST", "api4.php?game=PF", "POST api4.php?game=PF UpdateItem pf_userprofile {}", true},
        {"POST", "", "GET myip", false},
        {"GET", "myip", "GET myip", true},
        {"pf_userprofile", "", R"(GetItem pf_userprofile {})", false},
    };
    for (const Case& each : cases) {
        EmbeddedCloud::instance().failNextOf(1, each.operation, each.table);
        std::optional<WebResult> result;
        // Only the request's text decides whether it fails. The work passed with it returns a
        // plain successful result, so a failure seen here can only be the one told.
        EmbeddedCloud::instance().serve<WebResult>(
            each.request, [] { return WebResult{}; }, [&](WebResult answer) { result = answer; });
        runFrames(2);
        ASSERT_TRUE(result);
        EXPECT_EQ(!result->ok(), each.fails) << each.operation << " " << each.table << " meeting " << each.request;
        // A case that expects no failure leaves its count unspent. Without this, the second case's
        // `UpdateItem` failure would still be waiting when later cases run.
        EmbeddedCloud::instance().failNothing();
    }

    // Told again, a kind's count is replaced; ending it leaves the others.
    EmbeddedCloud& cloud = EmbeddedCloud::instance();
    // Traced: `GetItem` goes from 3 to 1 and `PutItem` from 1 to 0. The first get fails, the
    // second get and the put pass, so `failed` is 1. If counts added up, both gets would fail.
    cloud.failNextOf(3, "GetItem");
    cloud.failNextOf(1, "GetItem");
    cloud.failNextOf(1, "PutItem");
    cloud.failNextOf(0, "PutItem");
    int failed = 0;
    for (const char* request : {"GetItem t {}", "GetItem t {}", "PutItem t {}"})
        cloud.serve<WebResult>(request, [] { return WebResult{}; }, [&](WebResult answer) { failed += !answer.ok(); });
    runFrames(2);
    EXPECT_EQ(failed, 1);
}

TEST_F(EmbeddedCloudTest, OnlyTheLatestRequestsAreKeptForWhoeverAsks) {
    EmbeddedCloud::instance().takeRequests();
    // Five more than are kept, so `p0` to `p4` must drop out and `p5` becomes the oldest.
    const size_t asked = EmbeddedCloud::keptRequests + 5;
    size_t answered = 0;
    for (size_t index = 0; index < asked; ++index)
        tables_.getItem({"pf_userprofile", {{"Unique_Id", "p" + std::to_string(index)}}},
                        [&](const GetItemResult&) { ++answered; });
    runFrames(2);
    // The limit applies to the list of request texts, not to the work: the five whose texts were
    // dropped have their callbacks run too.
    EXPECT_EQ(answered, asked) << "every request is still answered";
    const std::vector<std::string> kept = EmbeddedCloud::instance().takeRequests();
    ASSERT_EQ(kept.size(), EmbeddedCloud::keptRequests);
    // The quotes are part of the match; without them `p5` would also be found in `p50`.
    EXPECT_THAT(kept.front(), HasSubstr("\"p5\""));
    EXPECT_THAT(kept.back(), HasSubstr("\"p" + std::to_string(asked - 1) + "\""));
}

TEST_F(EmbeddedCloudTest, ARoutineAwaitsItsAnswerAndAStoppedOneIsNotResumed) {
    struct Reader : Component {
        // Two facts in one: a value at all means that the routine was resumed, and the value tells
        // whether the row was there.
        std::optional<bool> found;
        Routine read() {
            GetItemResult row = co_await tableStore().getItem({"pf_userprofile", {{"Unique_Id", "a"}}});
            found = row.item.has_value();
        }
    };
    ASSERT_TRUE(cloud.put({"pf_userprofile", {{"Unique_Id", "a"}}}).ok());
    Ref<Reader> reader = Object::create("Reader").add<Reader>();
    // Starting only gets the routine as far as its `co_await`; the frames run by `runUntil` bring
    // the answer that resumes it.
    reader->start(reader->read());
    ASSERT_TRUE(runUntil([&] { return reader->found.has_value(); }, 5));
    EXPECT_TRUE(*reader->found);

    Ref<Reader> gone = Object::create("Gone").add<Reader>();
    gone->start(gone->read());
    // Destroyed before any frame runs, so the answer is still to come when the component goes.
    // Resuming the routine then would write `found` in a component that no longer exists.
    gone->object().destroy();
    runFrames(5);
    EXPECT_FALSE(gone);
}

TEST_F(EmbeddedCloudTest, AGuardedReplyIsDroppedWhenItsOwnerHasGone) {
    int calls = 0;
    {
        // `owner` ends with this block, before a frame can deliver the answer. `calls` lives
        // outside it, so a callback run by mistake would be counted.
        Tracked owner;
        tables_.getItem({"pf_userprofile", {{"Unique_Id", "a"}}},
                        guarded<GetItemResult>(owner.life(), [&](GetItemResult) { ++calls; }));
    }
    runFrames(3);
    EXPECT_EQ(calls, 0);
}

// Two game processes on one cloud folder are two connections to one file.
TEST_F(EmbeddedCloudTest, TwoProcessesCountingAtOnceLoseNoCount) {
    const auto file = folder_.path() / "shared.sqlite";
    // The table is made before either counter starts, so the two connections meet only in
    // `updateItem`.
    EmbeddedTables setup(file);
    ASSERT_TRUE(setup.createTable({"counters", {"Id"}}).ok());
    constexpr int perProcess = 150;
    const auto count = [&] {
        // Each run of the lambda opens a connection of its own, as a separate process would.
        // Sharing one object between the threads would test something else.
        EmbeddedTables tables(file);
        int failures = 0;
        for (int step = 0; step < perProcess; ++step) {
            const WriteResult result =
                tables.updateItem({"counters", {{"Id", "one"}}, "ADD Hits :one", {}, {}, {{":one", 1}}});
            // An update refused because the other connection holds the file counts as a failure,
            // so waiting for the lock has to happen inside `updateItem`.
            failures += !result.ok();
        }
        return failures;
    };
    int failuresA = 0, failuresB = 0;
    std::thread other([&] { failuresB = count(); });
    failuresA = count();
    // Joined before `failuresB` is read: until then the other thread may still be writing it, and
    // its updates may still be under way.
    other.join();
    EXPECT_EQ(failuresA + failuresB, 0);
    const auto row = setup.getItem({"counters", {{"Id", "one"}}}).item;
    ASSERT_TRUE(row);
    // The first `ADD` creates the row and the number, and 300 is reached only if reading and
    // adding are one step. Had both connections read 7 and both written 8, one count would be gone
    // without any failure reported.
    EXPECT_EQ(row->at("Hits"), AttributeValue(2 * perProcess));
}

TEST_F(EmbeddedCloudTest, OneTransactionHoldsAllOfItsOperationsOrNone) {
    EmbeddedTables tables(folder_.path() / "own.sqlite");
    ASSERT_TRUE(tables.createTable({"rows", {"Id"}}).ok());
    tables.transact([&] {
        EXPECT_TRUE(tables.putItem({"rows", {{"Id", "a"}}}).ok());
        // The condition sees the row put one line earlier, though it is not committed yet. A
        // refusal is a returned result, not an exception, so the transaction carries on.
        EXPECT_FALSE(tables.putItem({"rows", {{"Id", "a"}}, "attribute_not_exists(Id)"}).ok());
        EXPECT_TRUE(tables.putItem({"rows", {{"Id", "b"}}}).ok()) << "a refused step leaves the others";
    });
    EXPECT_TRUE(tables.getItem({"rows", {{"Id", "b"}}}).item);
    // An exception is what undoes a transaction: row `c` was put successfully and must be gone
    // afterwards. The exception also reaches the caller unchanged in type.
    EXPECT_THROW(tables.transact([&] {
        EXPECT_TRUE(tables.putItem({"rows", {{"Id", "c"}}}).ok());
        throw std::runtime_error("killed half way");
    }),
                 std::runtime_error);
    EXPECT_FALSE(tables.getItem({"rows", {{"Id", "c"}}}).item);
    // A transaction left open by the exception would show here, in the next write on the same
    // connection.
    EXPECT_TRUE(tables.putItem({"rows", {{"Id", "d"}}}).ok()) << "and the tables go on";
}

TEST_F(EmbeddedCloudTest, APageReadAgainShowsRowsAsTheyNowStandWhoeverChangedThem) {
    const auto file = folder_.path() / "shared.sqlite";
    // Two connections to one file: whatever `reader` remembers of a page, it cannot see `writer`
    // change it except through the file.
    EmbeddedTables reader(file), writer(file);
    ASSERT_TRUE(reader.createTable({"slots", {"Group"}, KeyAttribute{"Slot", AttributeValue::Type::Number}}).ok());
    for (int slot = 0; slot < 3; ++slot)
        ASSERT_TRUE(writer.putItem({"slots", {{"Group", "g"}, {"Slot", slot}, {"Score", 10}}}).ok());
    // Reads the same page through `reader` each time. Rows come in order of the number `Slot`, so
    // the position in the result is the slot number.
    const auto scores = [&] {
        std::vector<AttributeValue> found;
        for (const Item& row : reader.query({"slots", {}, "#g = :g", {}, {}, {{"#g", "Group"}}, {{":g", "g"}}}).items)
            found.push_back(row.at("Score"));
        return found;
    };
    EXPECT_THAT(scores(), ElementsAre(10, 10, 10));
    // One change from the other connection and one from the reading connection itself; both must
    // show in the next read.
    ASSERT_TRUE(writer.putItem({"slots", {{"Group", "g"}, {"Slot", 1}, {"Score", 25}}}).ok());
    ASSERT_TRUE(
        reader.updateItem({"slots", {{"Group", "g"}, {"Slot", 2}}, "ADD Score :one", {}, {}, {{":one", 1}}}).ok());
    EXPECT_THAT(scores(), ElementsAre(10, 25, 11));
    // Slot 1 returns to exactly the content of the first read while slot 2 keeps its 11, so
    // neither the first page nor the second as a whole is the right answer now.
    ASSERT_TRUE(writer.putItem({"slots", {{"Group", "g"}, {"Slot", 1}, {"Score", 10}}}).ok());
    EXPECT_THAT(scores(), ElementsAre(10, 10, 11));
}

// Every earlier event of a slot number lies under the same index hash key: read one by one and tested, 100,000 of them
// held the game's frame for two seconds at each look at the leaderboard.
TEST_F(EmbeddedCloudTest, AQueryReadsTheRowsOfItsRangeKeyAloneHoweverManyShareItsHashKey) {
    using Type = AttributeValue::Type;
    EmbeddedTables tables(folder_.path() / "own.sqlite");
    ASSERT_TRUE(tables
                    .createTable({"slots",
                                  {"Unique_Id"},
                                  KeyAttribute{"Tournament_Id"},
                                  {{"SlotNo-StartTime-index", {"SlotNo", Type::Number}, KeyAttribute{"StartTime"}}}})
                    .ok());
    // One transaction for all 20,003 puts, so they are not committed one at a time. An `ASSERT`
    // that fails in here leaves only the lambda, not the test.
    tables.transact([&] {
        // The number is padded to five digits so that the order of the texts is the order of the
        // events: `00099` sorts before `00100`, where `99` would sort after `100`.
        for (int event = 0; event < 20'000; ++event)
            ASSERT_TRUE(tables
                            .putItem({"slots",
                                      {{"Unique_Id", fmt::format("p{}", event)},
                                       {"Tournament_Id", std::to_string(event)},
                                       {"SlotNo", 1},
                                       {"StartTime", fmt::format("2020-01-01 00:00:{:05}", event)}}})
                            .ok());
        for (const char* player : {"a", "b", "c"})
            ASSERT_TRUE(tables
                            .putItem({"slots",
                                      {{"Unique_Id", player},
                                       {"Tournament_Id", "now"},
                                       {"SlotNo", 1},
                                       {"StartTime", "2026-06-01 00:00:00"}}})
                            .ok());
    });
    // Range keys compare as texts. `2026-06-01 00:00:00` is greater than its own beginning `2026`,
    // and every 2020 row is less. The prefix ending in `0001` covers 00010 to 00019, ten rows, and
    // `BETWEEN` includes both ends, 00100 to 00104, five rows.
    const std::tuple<std::string, Values, size_t> cases[] = {
        {"SlotNo = :s AND StartTime = :t", {{":t", "2026-06-01 00:00:00"}}, 3},
        {"SlotNo = :s AND StartTime > :t", {{":t", "2026"}}, 3},
        {"SlotNo = :s AND begins_with(StartTime, :t)", {{":t", "2020-01-01 00:00:0001"}}, 10},
        {"SlotNo = :s AND StartTime BETWEEN :t AND :u",
         {{":t", "2020-01-01 00:00:00100"}, {":u", "2020-01-01 00:00:00104"}},
         5},
    };
    // Taken by value, since the cases are const and `:s`, common to all of them, is added to the
    // copy.
    for (auto [condition, values, expected] : cases) {
        values[":s"] = 1;
        const std::uint64_t before = tables.rowsRead();
        const PageResult page = tables.query({"slots", "SlotNo-StartTime-index", condition, {}, {}, {}, values});
        ASSERT_TRUE(page.ok()) << page.error.message;
        EXPECT_EQ(page.items.size(), expected) << condition;
        // Rows read equal rows returned, so none was read just to be tested and thrown away. The
        // counter keeps running, hence the difference from `before`.
        EXPECT_EQ(tables.rowsRead() - before, expected) << condition;
    }
    // The table's own range key, likewise.
    const std::uint64_t before = tables.rowsRead();
    // Player `a` has the single row `now`, which sorts after `n`. The 20,000 event rows have other
    // hash keys and must not be touched.
    EXPECT_EQ(
        tables.query({"slots", {}, "Unique_Id = :p AND Tournament_Id >= :t", {}, {}, {}, {{":p", "a"}, {":t", "n"}}})
            .items.size(),
        1u);
    EXPECT_EQ(tables.rowsRead() - before, 1u);
}

// A page ends after 500 rows, however small, at the last row that it holds, and the next goes on from there to the
// end, which says that there is no more; a query and a scan alike.
TEST_F(EmbeddedCloudTest, APageEndsAfterFiveHundredRowsAndTheNextGoesOnWhereItEnded) {
    EmbeddedTables tables(folder_.path() / "own.sqlite");
    ASSERT_TRUE(
        tables.createTable({"levels", {"Unique_Id"}, KeyAttribute{"LevelNo", AttributeValue::Type::Number}}).ok());
    tables.transact([&] {
        for (int level = 1; level <= 1234; ++level)
            ASSERT_TRUE(tables.putItem({"levels", {{"Unique_Id", "a"}, {"LevelNo", level}}}).ok());
    });
    // Follows a request from page to page: `read` gets the key at which the last page ended, or
    // nothing for the first, and the size and end key of each page are collected.
    const auto pages = [&](auto read) {
        std::vector<std::pair<size_t, std::optional<Item>>> seen;
        std::optional<Item> from;
        do {
            const PageResult page = read(from);
            EXPECT_TRUE(page.ok()) << page.error.message;
            // Stops after six pages, so an end key that never runs out fails the comparison below
            // and does not loop for ever.
            if (!page.ok() || seen.size() > 5) break;
            if (!page.items.empty())
                EXPECT_EQ(page.items.front().at("LevelNo"), static_cast<int>(seen.size() * 500 + 1));
            seen.emplace_back(page.items.size(), page.lastEvaluatedKey);
            from = page.lastEvaluatedKey;
        } while (from);
        return seen;
    };
    // 500 + 500 + 234 makes 1,234. `LevelNo` is a number key, so 1000 follows 999; as text it
    // would come between 100 and 101.
    const std::vector<std::pair<size_t, std::optional<Item>>> expected{
        {500, Item{{"Unique_Id", "a"}, {"LevelNo", 500}}},
        {500, Item{{"Unique_Id", "a"}, {"LevelNo", 1000}}},
        {234, std::nullopt},
    };
    EXPECT_EQ(pages([&](const std::optional<Item>& from) {
                  QueryRequest request{"levels", {}, "Unique_Id = :id", {}, {}, {}, {{":id", "a"}}};
                  request.exclusiveStartKey = from;
                  return tables.query(request);
              }),
              expected);
    // All rows share one hash key, so a scan meets them in the same order as the query and must
    // give the same pages.
    EXPECT_EQ(pages([&](const std::optional<Item>& from) {
                  ScanRequest request{"levels"};
                  request.exclusiveStartKey = from;
                  return tables.scan(request);
              }),
              expected);
}

TEST_F(EmbeddedCloudTest, AListIndexBeyondAnyNumberIsRefused) {
    // The index has more digits than a 64-bit integer can hold. It must come back as a validation
    // error, neither wrapping round to some small index nor escaping as an exception from the
    // number conversion.
    const WriteResult result = cloud.update(
        {"pf_userprofile", {{"Unique_Id", "a"}}, "SET Tags[333333333333333333333333] = :v", {}, {}, {{":v", 1}}});
    EXPECT_EQ(result.error.fault, CloudFault::Validation);
}

TEST_F(EmbeddedCloudTest, ObjectKeysStayInsideTheirBucket) {
    ASSERT_TRUE(cloud.createBucket("safe-bucket").ok());
    // In turn: a step to the parent, an empty step, a leading slash, a `.` step, and a name ending
    // in `.new`, which is refused like the others.
    for (const std::string key : {"../escape.txt", "a//b", "/rooted", "a/./b", "draft.new"})
        EXPECT_EQ(cloud.upload("safe-bucket", key, "x").error.fault, CloudFault::Validation) << key;
    EXPECT_EQ(cloud.createBucket("../up").error.fault, CloudFault::Validation);
    // Reading and writing refuse differently: a download of such a key finds no object, while an
    // upload is told that the key is invalid.
    EXPECT_EQ(cloud.download("safe-bucket", "../tables.sqlite").error.fault, CloudFault::NoObject);
    // Where `../escape.txt` would have landed, one level above the bucket's own folder.
    EXPECT_FALSE(std::filesystem::exists(folder_.path() / "buckets/escape.txt"));

    // Nor does a link in the bucket's folder lead anywhere else, for a listing, a download or an upload.
    const engine::TemporaryFolder outside;
    ASSERT_TRUE(engine::replaceFile(outside.path() / "secret.txt", "secret"));
    // Both links are made directly in the file system, since no request of the cloud could make
    // them: one to a folder, one to a file.
    std::filesystem::create_directory_symlink(outside.path(), folder_.path() / "buckets/safe-bucket/out");
    std::filesystem::create_symlink(outside.path() / "secret.txt", folder_.path() / "buckets/safe-bucket/peek.txt");
    EXPECT_THAT(cloud.list({"safe-bucket"}).objects, testing::IsEmpty());
    for (const std::string key : {"out/secret.txt", "peek.txt"}) {
        EXPECT_EQ(cloud.download("safe-bucket", key).error.fault, CloudFault::NoObject) << key;
        EXPECT_EQ(cloud.upload("safe-bucket", key, "x").error.fault, CloudFault::Validation) << key;
    }
    EXPECT_EQ(cloud.upload("safe-bucket", "out/new.txt", "x").error.fault, CloudFault::Validation);
    // The error alone would not show that nothing was written first, so the files behind the links
    // are looked at as well.
    EXPECT_EQ(engine::readFile(outside.path() / "secret.txt"), "secret");
    EXPECT_FALSE(std::filesystem::exists(outside.path() / "new.txt"));
}

// A package, a development checkout or a test may lay the content out as links to files elsewhere; a new cloud over it
// names its objects as the content folder does and never writes where the links lead.
TEST_F(EmbeddedCloudTest, AFreshCloudOverLinkedContentLeavesEveryShippedFileAsItWas) {
    namespace fs = std::filesystem;
    // `shipped` holds the real files and `content` holds links to them. Both are declared before
    // `restored`, so they are destroyed after it.
    const engine::TemporaryFolder shipped, content;
    const RestoredFolders restored;
    // The JSON names the buckets and the content folder that fills each. An object's key is its
    // path below that folder, so `data/Episodes/pf-episode-290-xmls/Level-4336.xml` becomes
    // `pf-episode-290-xmls/Level-4336.xml`. The image's length, 9, is given because it contains a
    // zero byte, at which a plain literal would end.
    const std::map<std::string, std::string> files{
        {"data/live_operations.json",
         R"({"buckets": ["episodes", "banners"], "objects": [{"bucket": "episodes", "from": "Episodes"},)"
         R"( {"bucket": "banners", "from": "OfferBanners"}]})"},
        {"data/Episodes/pf-episode-290-xmls/Episode-290.xml", "<Episode/>"},
        {"data/Episodes/pf-episode-290-xmls/Level-4336.xml", "<Level id=\"4336\"/>"},
        {"data/OfferBanners/OfferBanners/OfferCoin_1.png", std::string("\x89PNG\0coin", 9)},
    };
    for (const auto& [name, bytes] : files) ASSERT_TRUE(engine::replaceFile(shipped.path() / name, bytes));
    // A link to a file, by its full path and by a relative one, and a link to a folder.
    fs::create_directories(content.path() / "data/Episodes/pf-episode-290-xmls");
    fs::create_symlink(shipped.path() / "data/live_operations.json", content.path() / "data/live_operations.json");
    fs::create_symlink(shipped.path() / "data/Episodes/pf-episode-290-xmls/Episode-290.xml",
                       content.path() / "data/Episodes/pf-episode-290-xmls/Episode-290.xml");
    // A relative link is resolved from the folder that holds the link, so the path is worked out
    // from there and not from the content folder's root.
    fs::create_symlink(fs::relative(shipped.path(), content.path() / "data/Episodes/pf-episode-290-xmls") /
                           "data/Episodes/pf-episode-290-xmls/Level-4336.xml",
                       content.path() / "data/Episodes/pf-episode-290-xmls/Level-4336.xml");
    fs::create_directory_symlink(shipped.path() / "data/OfferBanners", content.path() / "data/OfferBanners");
    // Must come before the tables are first opened, as that opening fills the new cloud from the
    // content folder. `SetUp` has only named the cloud folder.
    engine::setContentFolder(content.path());
    EmbeddedCloud::instance().tables();

    const auto keys = [this](const std::string& bucket) {
        std::vector<std::string> listed;
        for (const ObjectSummary& object : cloud.list({bucket}).objects) listed.push_back(object.key);
        return listed;
    };
    EXPECT_THAT(keys("episodes"),
                ElementsAre("pf-episode-290-xmls/Episode-290.xml", "pf-episode-290-xmls/Level-4336.xml"));
    EXPECT_THAT(keys("banners"), ElementsAre("OfferBanners/OfferCoin_1.png"));
    EXPECT_EQ(cloud.download("episodes", "pf-episode-290-xmls/Level-4336.xml").bytes, "<Level id=\"4336\"/>");
    EXPECT_EQ(cloud.download("banners", "OfferBanners/OfferCoin_1.png").bytes,
              files.at("data/OfferBanners/OfferBanners/OfferCoin_1.png"));
    // An object written over a shipped one is the cloud's own.
    ASSERT_TRUE(cloud.upload("episodes", "pf-episode-290-xmls/Level-4336.xml", "<Level id=\"1\"/>").ok());

    for (const auto& [name, bytes] : files) {
        // `symlink_status` does not follow links, so a shipped file that had been replaced by a
        // link would be noticed here even if its bytes still read the same.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(shipped.path() / name))) << name;
        EXPECT_EQ(engine::readFile(shipped.path() / name), bytes) << name;
    }
}

// It holds every local player's rows, purchases included: no other user of the computer may read them, in a new cloud
// or in one that an older game left readable to all.
TEST_F(EmbeddedCloudTest, IsTheUsersAloneLikeTheDataFolder) {
    namespace fs = std::filesystem;
    // Masks only writing by group and others, so a file created without further care is readable
    // by everyone, 0644. The mask belongs to the whole process, so the former one is kept and put
    // back at the end.
    const mode_t umaskBefore = ::umask(S_IWGRP | S_IWOTH);
    // A path that cannot be examined gives 01000, a value that no permission masked with 0777 can
    // equal, so a missing file fails the comparison.
    const auto mode = [](const fs::path& path) {
        struct stat status{};
        return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 01000;
    };
    const fs::path older = folder_.path() / "older", fresh = folder_.path() / "fresh";
    {
        // Opening the tables directly leaves them at 0644, which stands for the older cloud; the
        // `ASSERT` confirms that start. The block closes them before the cloud opens the same
        // folder.
        fs::create_directory(older);
        EmbeddedTables tables(older / "tables.sqlite");
        ASSERT_EQ(mode(older / "tables.sqlite"), 0644u);
    }
    for (const fs::path& folder : {older, fresh}) {
        setCloudFolder(folder);
        ASSERT_TRUE(cloud.put({"pf_userprofile", {{"Unique_Id", "a"}, {"Gold", 5}}}).ok());
        ASSERT_TRUE(cloud.upload("pf-runtime-episodes", "pf-episode-291-xmls/Level-4351.xml", "<Level/>").ok());
        EXPECT_EQ(mode(folder), 0700u) << folder;
        // The `-wal` and `-shm` files are SQLite's own, beside the database; the first holds
        // recently written rows, so it needs the same protection. They are checked while the cloud
        // still has the tables open.
        for (const char* file : {"tables.sqlite", "tables.sqlite-wal", "tables.sqlite-shm",
                                 "buckets/pf-runtime-episodes/pf-episode-291-xmls/Level-4351.xml"})
            EXPECT_EQ(mode(folder / file), 0600u) << folder / file;
    }
    ::umask(umaskBefore);
}

// Test runs and the bot's games each have a temporary data folder; the cloud kept beside it must not outlive it.
TEST(EmbeddedCloudFolder, ByDefaultGoesWithATemporaryDataFolder) {
    // Kept outside the block, as the path is needed once the data folder has gone. The fixture is
    // not used here, because it would name a cloud folder and the default would not be seen.
    std::filesystem::path cloud;
    {
        engine::TemporaryFolder data;
        const RestoredFolders restored;
        engine::setDataFolder(data.path());
        cloud = cloudFolder();
        EXPECT_EQ(cloud.parent_path(), data.path().parent_path());
        EmbeddedCloud::instance().tables();
        // Without this the last check would also pass for a cloud that had never been created.
        ASSERT_TRUE(std::filesystem::exists(cloud / "tables.sqlite"));
    }
    EXPECT_FALSE(std::filesystem::exists(cloud));
}

TEST(CloudNumbers, AreKeptAsTheServiceKeepsThem) {
    // An empty `normal` means that the text must be refused.
    struct Case {
        std::string text;
        std::optional<std::string> normal;
    };
    // Thirty-eight significant digits are kept and thirty-nine refused; 1e126 is too large and
    // 1e-131 too small. Leading and trailing zeros, a plus sign, an exponent and the sign of zero
    // disappear, so equal numbers have equal texts.
    for (const Case& test :
         std::vector<Case>{{"007.50", "7.5"},
                           {"-0", "0"},
                           {"1e3", "1000"},
                           {"1.5E-3", "0.0015"},
                           {"+12", "12"},
                           {"12345678901234567890123456789012345678", "12345678901234567890123456789012345678"},
                           {"123456789012345678901234567890123456789", std::nullopt},
                           {"1e126", std::nullopt},
                           {"1e-131", std::nullopt},
                           {"", std::nullopt},
                           {"1.2.3", std::nullopt},
                           {"0x10", std::nullopt},
                           {"NaN", std::nullopt}})
        EXPECT_EQ(decimal::normalise(test.text), test.normal) << test.text;

    // Exact decimal arithmetic: with binary floating point the sum would be 0.30000000000000004.
    EXPECT_EQ(decimal::add("0.1", "0.2"), "0.3");
    EXPECT_EQ(decimal::add("-5", "3"), "-2");
    EXPECT_EQ(decimal::subtract("1000", "0.001"), "999.999");
    // The limit counts significant digits, not written ones: the sum is a 1 followed by zeros and
    // fits. Adding 0.1 would need another digit, and is refused rather than rounded.
    EXPECT_EQ(decimal::add("99999999999999999999999999999999999999", "1"), "100000000000000000000000000000000000000");
    EXPECT_EQ(decimal::add("99999999999999999999999999999999999999", "0.1"), std::nullopt) << "39 digits";

    // In ascending order by value, with pairs that plain text would put wrongly: `10` before `2`,
    // and `-1.5` before `-1.55`.
    std::vector<std::string> sorted{"-100", "-1.55", "-1.5", "-0.2", "0", "0.001", "1", "1.5", "2", "10", "1e20"};
    std::vector<std::string> keys;
    keys.reserve(sorted.size());
    for (const std::string& number : sorted) keys.push_back(decimal::sortKey(number));
    EXPECT_TRUE(std::ranges::is_sorted(keys));
    // `is_sorted` accepts equal neighbours, so this adds that different numbers have different
    // keys.
    EXPECT_TRUE(std::ranges::adjacent_find(keys) == keys.end());
}

TEST(CloudValues, TravelAsTheServicesJson) {
    // Each value travels as an object with one member that names its type. Numbers are sent as
    // text, and binary as base64, so bytes 1 and 2 become `AQI=`.
    const Item row{{"S", "text"},
                   {"N", 12},
                   {"L", AttributeValue::List{true, AttributeValue()}},
                   {"SS", AttributeValue::stringSet({"a", "b"})},
                   {"B", AttributeValue::binary("\x01\x02")}};
    EXPECT_EQ(
        toJson(row).dump(),
        R"({"B":{"B":"AQI="},"L":{"L":[{"BOOL":true},{"NULL":true}]},"N":{"N":"12"},"S":{"S":"text"},"SS":{"SS":["a","b"]}})");
    EXPECT_EQ(itemFromJson(toJson(row)), row);
    // Each text is valid JSON, so `parse` succeeds and the refusal is `itemFromJson`'s own: a
    // number that is none, an empty set, a repeated member, a wrong JSON type, two types at once,
    // an unknown type, a false `NULL`, and a list in place of a row.
    for (const char* bad : {R"({"a":{"N":"x"}})", R"({"a":{"SS":[]}})", R"({"a":{"SS":["x","x"]}})", R"({"a":{"S":1}})",
                            R"({"a":{"S":"x","N":"1"}})", R"({"a":{"Q":"x"}})", R"({"a":{"NULL":false}})", "[]"}) {
        std::string why;
        EXPECT_FALSE(itemFromJson(nlohmann::json::parse(bad), &why)) << bad;
        EXPECT_NE(why, "") << bad;
    }
}

// A row's stored text is written without building its JSON first, and must be the built form's text to the byte.
TEST(CloudValues, AreWrittenAsTheBuiltJsonIsToTheByte) {
    // Chosen for where a hand-written form could differ: quotes and backslashes in names as well
    // as values, control characters, which are escaped up to 0x1f while 0x7f is not, text beyond
    // ASCII, a zero byte in binary, and empty rows, lists, texts and names.
    const std::vector<Item> rows{
        {},
        {{"S", "text"}, {"E", ""}, {"N", 12}, {"F", false}, {"Z", AttributeValue()}},
        {{"quote\"name", "back\\slash"}, {"tab", "a\tb\nc\x01\x1f\x7f"}, {"utf8", "h\xc3\xa9 \xe2\x82\xac"}},
        {{"B", AttributeValue::binary(std::string("\0\xff\x01", 3))},
         {"SS", AttributeValue::stringSet({"b", "a\"", "c"})},
         {"NS", *AttributeValue::numberSet({"10", "-2.5"})},
         {"L", AttributeValue::List{1, "x", AttributeValue::List{}, Item{{"k", true}}}},
         {"M", Item{{"inner", Item{{"deep", "\x7e"}}}, {"", 0}}}},
    };
    for (const Item& row : rows) {
        EXPECT_EQ(toJsonText(row), toJson(row).dump());
        EXPECT_EQ(describe(row), toJson(row).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    // A text that is not UTF-8 fails as the built form does, or is shown with a replacement in a description.
    const Item broken{{"bad", "a\xc3("}};
    std::string built, written;
    try {
        (void)toJson(broken).dump();
    } catch (const std::exception& error) {
        built = error.what();
    }
    try {
        (void)toJsonText(broken);
    } catch (const std::exception& error) {
        written = error.what();
    }
    // Both strings start empty, so without this the comparison below would pass if neither form
    // had thrown.
    EXPECT_NE(built, "");
    EXPECT_EQ(written, built);
    EXPECT_EQ(describe(broken), toJson(broken).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

// Stored rows of plain texts and numbers are read without the JSON library, and read as it reads them; any other
// text is left to it.
TEST(CloudValues, APlainRowIsReadAsTheJsonLibraryReadsIt) {
    // The second text has a number that is not in its normal form; the third has spaces between
    // the parts and the name `a` twice, where both readers must settle on the same value.
    const std::string plain[] = {
        "{}",
        R"({"Unique_Id":{"S":"local:1"},"LevelNo":{"N":"0012.50"},"E":{"S":""},"F":{"BOOL":false},"T":{"BOOL":true},)"
        R"("Z":{"NULL":true}})",
        R"( { "a" : { "S" : "x" } , "a" : { "N" : "1" } } )",
    };
    for (const std::string& text : plain) {
        const std::optional<Item> read = plainItemFromJsonText(text);
        ASSERT_TRUE(read) << text;
        EXPECT_EQ(read, itemFromJson(nlohmann::json::parse(text))) << text;
    }
    // An empty result means "not read here", not "wrong": the accented text and the map are good
    // rows for the JSON library, while others, such as the number `x` or the missing brace, are
    // bad ones. The plain reader does not have to tell which.
    const std::string others[] = {
        R"({"a":{"S":"back\slash"}})",
        "{\"a\":{\"S\":\"h\xc3\xa9\"}}",
        R"({"a":{"M":{}}})",
        R"({"a":{"N":"x"}})",
        R"({"a":{"S":"x","N":"1"}})",
        R"({"a":{"NULL":false}})",
        R"({"a":{"S":"x"}} x)",
        R"({"a":{"S":"x"})",
        R"({"a":{"S":1}})",
        "[]",
    };
    for (const std::string& text : others) EXPECT_FALSE(plainItemFromJsonText(text)) << text;
}

// A page that asks for some attributes reads only those, and counts the whole row's size as a row read whole counts it.
TEST(CloudValues, PartOfAPlainRowIsReadAsTheWholeRowHoldsIt) {
    // `Missing` is in none of the rows; a name asked for but absent is left out of the result and
    // is no error.
    const std::vector<std::string> wanted = {"LevelNo", "Unique_Id", "Missing"};
    const std::string plain[] = {
        "{}",
        R"({"Unique_Id":{"S":"local:1"},"LevelNo":{"N":"0012.50"},"E":{"S":""},"F":{"BOOL":false},"T":{"BOOL":true},)"
        R"("Z":{"NULL":true},"Score":{"N":"-000123456789.1200"},"Date":{"S":"2026-12-29 10:00:00"}})",
    };
    for (const std::string& text : plain) {
        const std::optional<PlainPart> part = plainPartFromJsonText(text, wanted);
        ASSERT_TRUE(part) << text;
        // The whole reader serves as the measure. Size adds name and value for every attribute,
        // wanted or not, so a page's size does not depend on which attributes were asked for.
        const Item whole = *plainItemFromJsonText(text);
        size_t size = 0;
        Item kept;
        for (const auto& [name, value] : whole) {
            size += name.size() + value.size();
            if (std::ranges::find(wanted, name) != wanted.end()) kept.emplace(name, value);
        }
        EXPECT_EQ(part->item, kept) << text;
        EXPECT_EQ(part->size, size) << text;
    }
    // Left to the whole reader: what it leaves to the JSON library, a name that comes twice, and a number that is none.
    const std::string others[] = {R"({"a":{"M":{}}})", R"({"a":{"S":"x"},"a":{"N":"1"}})", R"({"b":{"N":"x"}})",
                                  R"({"LevelNo":{"S":"x"}} x)"};
    // The unwanted `b` is still checked as a number, and the text after the closing brace is still
    // noticed after a wanted name was found, so skipped parts are read with the same strictness.
    for (const std::string& text : others) EXPECT_FALSE(plainPartFromJsonText(text, wanted)) << text;
}

// A cloud that stopped answering costs a test one full wait, not one at every step that waits on it.
TEST(CloudWaits, AfterOneRunsOutTheTestsLaterWaitsEndWithinASecond) {
    const auto never = [] { return false; };
    // No wait has run out yet, so the time asked for is given in full.
    EXPECT_EQ(answerWait(20), 20);
    // The short wait runs out on purpose; that is what shortens those that follow.
    ASSERT_FALSE(runUntilAnswered(never, 0.2));
    EXPECT_EQ(answerWait(20), 1) << "where it was asked to wait twenty";
    // One second is an upper limit, not a replacement: a shorter wait stays as it is.
    EXPECT_EQ(answerWait(0.5), 0.5);
    EXPECT_FALSE(runUntilAnswered(never, 20));
    // A shortened wait still reports success when the condition holds.
    EXPECT_TRUE(runUntilAnswered([] { return true; }));
}

}  // namespace
}  // namespace puffmere
