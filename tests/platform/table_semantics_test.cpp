// What the game relies on of the cloud's tables and buckets, run against every backend: the embedded one, and
// (where the independent servers are installed) the remote client against them. Where they disagree, the case says
// which one is right.
#include "platform/cloud_backends.h"

#include <nlohmann/json.hpp>
#include <set>

#include "backend/level_sync.h"
#include "backend/table_requests.h"
#include "platform/attribute_json.h"
#include "platform/cloud_fixture.h"
#include "platform/http.h"
#include "platform/remote_cloud.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Type = AttributeValue::Type;

// The range key is a Number, which decides how rows are ordered and which keys are accepted:
// levels 3, 10 and 100 come back in that order, and a key whose LevelNo is the text "1" is
// refused.
const TableSchema levels{"levels", {"Unique_Id"}, KeyAttribute{"LevelNo", Type::Number}};
// A profile is found by Unique_Id alone, so its key is one attribute. The index has a hash key and
// no range key, so rows that share an FB_Id have no order a case could rely on.
const TableSchema profiles{"profiles", {"Unique_Id"}, {}, {{"FB_Id-index", {"FB_Id"}}}};

// Each row made here carries a LevelScore, zero when none is given. A case that needs a row
// without a score has to erase it afterwards.
Item level(std::string id, int number, int score = 0) {
    return {{"Unique_Id", std::move(id)}, {"LevelNo", number}, {"LevelScore", score}};
}

// The whole primary key and nothing more, as get, update and remove take it. It also serves as the
// smallest row that can be put.
Item levelKey(std::string id, int number) { return {{"Unique_Id", std::move(id)}, {"LevelNo", number}}; }

// The level numbers in the order the rows came, so that one comparison checks both the choice of
// rows and their order. A LevelNo that is no integer shows as -1, while a row without the
// attribute makes at() throw, so a projection used with this must keep LevelNo.
std::vector<std::int64_t> levelNumbers(const std::vector<Item>& rows) {
    std::vector<std::int64_t> numbers;
    numbers.reserve(rows.size());
    for (const Item& row : rows) numbers.push_back(row.at("LevelNo").integer().value_or(-1));
    return numbers;
}

// Runs each case once per backend name. The backend is opened anew for every case and must start
// without the two tables, because creating a table that exists already is an error and would end
// the case in SetUp.
class TableSemantics : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        backend_ = openCloudBackend(GetParam());
        if (!backend_) {
            // A backend that is installed and will not start has said so; its cases must not run without it.
            ASSERT_FALSE(HasFailure()) << GetParam() << " does not start";
            // A skip or a failed assertion in SetUp keeps the body of the case from running, so
            // the cases can use backend_ without testing it for null.
            GTEST_SKIP() << GetParam() << " is not installed here";
        }
        for (const TableSchema& table : {levels, profiles}) {
            const CreateTableResult created = cloud().createTable(table);
            ASSERT_TRUE(created.ok()) << created.error.message;
        }
    }

    CloudCalls& cloud() { return backend_->calls; }
    bool embedded() const { return GetParam() == "embedded"; }

    // Owned by the fixture and so alive until the case ends; the references and callbacks a case
    // takes from it must not outlive that.
    std::unique_ptr<CloudBackend> backend_;
};

// The second put names neither LevelStar nor Category, so both must be gone afterwards: a put
// never merges with the row it replaces. The row of "b" then shows the other half, an empty text
// that is stored and read back as an attribute.
TEST_P(TableSemantics, APutReplacesTheWholeRowAndAnEmptyTextIsNotAnAbsentOne) {
    ASSERT_TRUE(cloud().put({"levels", {{"Unique_Id", "a"}, {"LevelNo", 1}, {"LevelStar", 3}, {"Category", ""}}}).ok());
    ASSERT_TRUE(cloud().put({"levels", {{"Unique_Id", "a"}, {"LevelNo", 1}, {"LevelScore", 900}}}).ok());
    GetItemResult row = cloud().get({"levels", {{"Unique_Id", "a"}, {"LevelNo", 1}}});
    ASSERT_TRUE(row.ok() && row.item) << row.error.message;
    EXPECT_FALSE(row.item->contains("LevelStar"));
    EXPECT_FALSE(row.item->contains("Category"));
    EXPECT_EQ(row.item->at("LevelScore"), AttributeValue(900));

    ASSERT_TRUE(cloud().put({"levels", {{"Unique_Id", "b"}, {"LevelNo", 1}, {"Category", ""}}}).ok());
    row = cloud().get({"levels", {{"Unique_Id", "b"}, {"LevelNo", 1}}});
    ASSERT_TRUE(row.item);
    EXPECT_EQ(row.item->at("Category"), AttributeValue(""));

    // Success and presence are separate answers: a read of a missing row is ok() and has no item,
    // so a caller has to test both before using the row.
    const GetItemResult missing = cloud().get({"levels", {{"Unique_Id", "nobody"}, {"LevelNo", 1}}});
    EXPECT_TRUE(missing.ok());
    EXPECT_FALSE(missing.item) << "a missing row is no error";
}

TEST_P(TableSemantics, NumbersAreDecimalsAndKeepEveryDigit) {
    // The values are picked to break a backend that goes through floating point or text. Big has
    // 38 digits, far more than a double holds, and Small is written with a leading and a trailing
    // zero.
    const Item row{{"Unique_Id", "a"},
                   {"LevelNo", 1},
                   {"Big", number("12345678901234567890123456789012345678")},
                   {"Small", number("007.50")},
                   {"Values", AttributeValue::numberSet({"1", "2.50"}).value()},
                   {"Nested", Item{{"List", AttributeValue::List{1, "two", true, AttributeValue()}}}},
                   {"Bytes", AttributeValue::binary(std::string("\0\x01\xff", 3))}};
    ASSERT_TRUE(cloud().put({"levels", row}).ok());
    // Adding 1 to Big must change only its last digit, from 8 to 9, and 7.50 plus 0.1 must be
    // exactly 7.6. The sums are compared as text below, since a comparison through doubles would
    // hide lost digits.
    const WriteResult added = cloud().update({"levels",
                                              levelKey("a", 1),
                                              "ADD Big :one, Small :tenth",
                                              {},
                                              {},
                                              {{":one", number("1")}, {":tenth", number("0.1")}}});
    ASSERT_TRUE(added.ok()) << added.error.message;
    const GetItemResult stored = cloud().get({"levels", levelKey("a", 1)});
    ASSERT_TRUE(stored.item);
    EXPECT_EQ(stored.item->at("Big").text(), "12345678901234567890123456789012345679");
    EXPECT_EQ(stored.item->at("Small").text(), "7.6");
    EXPECT_EQ(stored.item->at("Values"), row.at("Values"));
    EXPECT_EQ(stored.item->at("Nested"), row.at("Nested"));
    EXPECT_EQ(stored.item->at("Bytes"), row.at("Bytes"));
}

// Two ways to count that differ on absent data. SET with a plus reads the old value first and is
// refused when there is none, while ADD starts from zero and makes the row if it has to.
TEST_P(TableSemantics, SetPlusFailsOnAMissingRowOrAttributeWhileAddCreatesBoth) {
    const Values one{{":one", 1}};
    // Count is a reserved word in DynamoDB's expressions, so it can be named only through a
    // placeholder.
    const Names counter{{"#a", "Count"}};
    const Item key = levelKey("a", 1);
    const WriteResult onMissingRow = cloud().update({"levels", key, "SET #a = #a + :one", {}, counter, one});
    EXPECT_EQ(onMissingRow.error.fault, CloudFault::Validation);
    EXPECT_FALSE(cloud().get({"levels", key}).item) << "a refused update makes no row";

    // Now the row exists but holds its key alone, so the same update is refused for the missing
    // attribute rather than for the missing row.
    ASSERT_TRUE(cloud().put({"levels", key}).ok());
    EXPECT_EQ(cloud().update({"levels", key, "SET #a = #a + :one", {}, counter, one}).error.fault,
              CloudFault::Validation);

    // On a row that does not exist yet, ADD makes Count 1 and the SET that was refused before now
    // raises it to 2. Spare is absent, so if_not_exists falls back to :one.
    const Item other = levelKey("b", 1);
    ASSERT_TRUE(cloud().update({"levels", other, "ADD #a :one", {}, counter, one}).ok());
    ASSERT_TRUE(cloud().update({"levels", other, "SET #a = #a + :one", {}, counter, one}).ok());
    ASSERT_TRUE(cloud().update({"levels", other, "SET Spare = if_not_exists(Spare, :one)", {}, {}, one}).ok());
    const auto row = cloud().get({"levels", other}).item;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->at("Count"), AttributeValue(2));
    EXPECT_EQ(row->at("Spare"), AttributeValue(1));
    EXPECT_EQ(row->at("LevelNo"), AttributeValue(1)) << "the key is kept";
}

TEST_P(TableSemantics, ConditionsGuardWritesAndAGrantIsClearedOnlyOnce) {
    const Item key{{"Unique_Id", "a"}};
    const WriteResult stored = cloud().put({"profiles", {{"Unique_Id", "a"}, {"Gold", 900}, {"CoinsToAdd", 50}}});
    ASSERT_TRUE(stored.ok()) << stored.error.message;
    // A condition is checked against the stored row with the same key. Testing that the key
    // attribute is absent therefore means that no such row exists, which turns a put into an
    // insert.
    const PutItemRequest onlyNew{"profiles", {{"Unique_Id", "a"}}, "attribute_not_exists(Unique_Id)"};
    EXPECT_EQ(cloud().put(onlyNew).error.fault, CloudFault::ConditionFailed);

    // Clears the grant only if it is still the 50 that was loaded. The first update finds 50 and
    // writes 0; the same request sent again finds 0 and fails. AllNew returns the row as it is
    // after the write, so the caller needs no second read.
    const UpdateItemRequest clear{
        "profiles",          key, "SET CoinsToAdd = :zero", "CoinsToAdd = :loaded", {}, {{":zero", 0}, {":loaded", 50}},
        ReturnValues::AllNew};
    const WriteResult first = cloud().update(clear);
    ASSERT_TRUE(first.ok()) << first.error.message;
    ASSERT_TRUE(first.attributes);
    EXPECT_EQ(first.attributes->at("CoinsToAdd"), AttributeValue(0));
    EXPECT_EQ(cloud().update(clear).error.fault, CloudFault::ConditionFailed) << "a second device pays nothing";

    // Gold is 900, so the condition "more than 1000" fails and the row must stay; the plain
    // removal after it then takes it away.
    const DeleteItemRequest guardedDelete{"profiles", key, "Gold > :much", {}, {{":much", 1000}}};
    EXPECT_EQ(cloud().remove(guardedDelete).error.fault, CloudFault::ConditionFailed);
    EXPECT_TRUE(cloud().remove({"profiles", key}).ok());
    EXPECT_FALSE(cloud().get({"profiles", key}).item);
}

// A profile's save: every field through a placeholder, the unset ones removed, and the operators' grant cleared in the
// same write on the condition that the row still holds what was read. A logged purchase is put only under a free
// number, and the highest number is found by a reversed query of one row.
TEST_P(TableSemantics, ASaveClearsAGrantInTheSameWriteAndAPurchaseTakesOnlyAFreeNumber) {
    const Item key{{"Unique_Id", "a"}};
    ASSERT_TRUE(
        cloud()
            .put({"profiles", {{"Unique_Id", "a"}, {"Gold", 5}, {"CoinsToAdd", 50}, {"Name", "x"}, {"Kept", 3}}})
            .ok());
    // The 5 Gold read and the grant of 50 make the 55 written here. Adding the coins and zeroing
    // the grant in one conditional update means that neither can happen without the other, and a
    // repeat finds CoinsToAdd at 0 and is refused.
    const UpdateItemRequest save{"profiles",
                                 key,
                                 "SET #grant = :nothing, #f0 = :f0 REMOVE #f1",
                                 "#grant = :grant",
                                 {{"#grant", "CoinsToAdd"}, {"#f0", "Gold"}, {"#f1", "Name"}},
                                 {{":nothing", 0}, {":f0", 55}, {":grant", 50}}};
    const WriteResult saved = cloud().update(save);
    ASSERT_TRUE(saved.ok()) << saved.error.message;
    EXPECT_EQ(cloud().update(save).error.fault, CloudFault::ConditionFailed) << "the grant is paid once";
    const GetItemResult row = cloud().get({"profiles", key});
    ASSERT_TRUE(row.item);
    // Comparing the whole row shows three things at once: Name was removed, Kept was left alone
    // though the update never named it, and nothing else was added.
    EXPECT_EQ(*row.item, (Item{{"Unique_Id", "a"}, {"Gold", 55}, {"CoinsToAdd", 0}, {"Kept", 3}}));

    // A level row stands in for a purchase, with LevelNo as its number. The condition looks only
    // at the row with this same Unique_Id and LevelNo, so number 7 is free although number 1 is
    // taken.
    PutItemRequest logged{"levels", level("a", 1), "attribute_not_exists(#id)", {{"#id", "LevelNo"}}};
    ASSERT_TRUE(cloud().put(logged).ok());
    EXPECT_EQ(cloud().put(logged).error.fault, CloudFault::ConditionFailed) << "a logged number is never overwritten";
    logged.item = level("a", 7);
    ASSERT_TRUE(cloud().put(logged).ok());
    // Reading backwards with a limit of 1 makes the first row read the one with the highest range
    // key: of 1 and 7 it gives 7, without reading the rest.
    QueryRequest highest{"levels", {}, "Unique_Id = :id", {}, {}, {}, {{":id", "a"}}, 1};
    highest.scanForward = false;
    const PageResult top = cloud().query(highest);
    ASSERT_TRUE(top.ok()) << top.error.message;
    EXPECT_EQ(levelNumbers(top.items), (std::vector<std::int64_t>{7}));
}

TEST_P(TableSemantics, ConditionsCompareByTypeAndFunctions) {
    ASSERT_TRUE(cloud()
                    .put({"profiles",
                          {{"Unique_Id", "a"},
                           {"Name", "Puff"},
                           {"Coins", 10},
                           {"Tags", AttributeValue::stringSet({"x", "y"})}}})
                    .ok());
    // One condition, the values it needs beside :seen, and whether a write guarded by it must go
    // through.
    struct Case {
        std::string condition;
        Values values;
        bool holds;
    };
    // A number is never less than a text; a missing attribute equals nothing and differs from every value, though not
    // from another missing one.
    const std::vector<Case> cases{
        {"Coins > :nine", {{":nine", 9}}, true},
        {"Coins < :text", {{":text", "10"}}, false},
        {"Coins BETWEEN :nine AND :ten", {{":nine", 9}, {":ten", 10}}, true},
        {"Coins IN (:one, :ten)", {{":one", 1}, {":ten", 10}}, true},
        {"begins_with(#n, :pu)", {{":pu", "Pu"}}, true},
        {"contains(Tags, :x)", {{":x", "x"}}, true},
        {"size(#n) = :four", {{":four", 4}}, true},
        {"attribute_type(Coins, :n)", {{":n", "N"}}, true},
        {"attribute_exists(Absent) OR NOT attribute_exists(#n)", {}, false},
        {"(Absent = :one OR Coins = :ten) AND #n <> :pu", {{":one", 1}, {":ten", 10}, {":pu", "Pu"}}, true},
        {"Absent <> :one", {{":one", 1}}, true},
        {"Coins <> :text", {{":text", "10"}}, true},
        {"Absent <> Gone", {}, false},
    };
    // Each condition guards a harmless update that sets Seen, so whether the write goes through
    // tells whether the condition held. No condition reads Seen, so the cases do not influence
    // each other.
    for (const Case& test : cases) {
        Values values = test.values;
        values[":seen"] = 1;
        // Names and values that an expression does not use are themselves refused, so the
        // placeholder for Name is passed only where the condition mentions #n. Otherwise a case
        // could fail for a reason that has nothing to do with its comparison.
        const Names names = test.condition.find("#n") == std::string::npos ? Names{} : Names{{"#n", "Name"}};
        const WriteResult result =
            cloud().update({"profiles", {{"Unique_Id", "a"}}, "SET Seen = :seen", test.condition, names, values});
        EXPECT_EQ(result.ok(), test.holds) << test.condition << ": " << result.error.message;
    }
}

// A level's result is saved over the row it read only while the row holds no better score or stars: a better one that
// another device wrote in between refuses the save, and a score that is not stored as a number is mended.
TEST_P(TableSemantics, ALevelsBestIsSavedOnlyOverNoBetterOne) {
    // What the row holds before the save, and whether a result of 6000 points and 2 stars may be
    // written over it. Equal values may be written over; a better score or better stars are each
    // enough to refuse, even when the other is worse.
    struct Case {
        const char* stored;
        Item row;
        bool saved;
    };
    const Case cases[] = {
        {"a lower score and stars", {{"LevelScore", 5000}, {"LevelStar", 1}}, true},
        {"the same", {{"LevelScore", 6000}, {"LevelStar", 2}}, true},
        {"no score or stars", {}, true},
        {"a score that is a text", {{"LevelScore", "7000000"}, {"LevelStar", 2}}, true},
        {"a better score", {{"LevelScore", 6001}, {"LevelStar", 1}}, false},
        {"better stars", {{"LevelScore", 100}, {"LevelStar", 3}}, false},
    };
    LevelData result;
    result.Unique_Id = "a";
    result.LevelScore = 6000;
    result.LevelStar = 2;
    result.LevelRetry = 4;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.stored);
        // LevelNo is raised before it is used, so each case works on a row of its own and the save
        // that follows is aimed at that same row.
        Item stored = level("a", ++result.LevelNo);
        // The default score has to go first, because merge keeps an entry that is already there
        // and would drop the case's own score. It also leaves the "no score or stars" case really
        // without one. The merge takes its entries out of a copy, so the case itself stays whole.
        stored.erase("LevelScore");
        stored.merge(Item(test.row));
        // An attribute the save knows nothing of. It would vanish if the save were a put of the
        // whole row and not an update.
        stored["Kept"] = 1;
        ASSERT_TRUE(cloud().put({"levels", stored}).ok());

        // The request is the one the game itself builds, condition included; only its table is
        // changed to the one this fixture made.
        UpdateItemRequest save = levelResultSave(result);
        save.table = "levels";
        const WriteResult written = cloud().update(save);
        const GetItemResult row = cloud().get({"levels", levelKey("a", result.LevelNo)});
        ASSERT_TRUE(row.item);
        if (test.saved) {
            ASSERT_TRUE(written.ok()) << written.error.message;
            EXPECT_EQ(row.item->at("LevelScore"), AttributeValue(6000));
            EXPECT_EQ(row.item->at("LevelRetry"), AttributeValue(4));
            EXPECT_EQ(row.item->at("Kept"), AttributeValue(1)) << "what other operations added stays";
        } else {
            EXPECT_EQ(written.error.fault, CloudFault::ConditionFailed) << written.error.message;
            // Compared whole, so that a refused save cannot have left behind a part of itself,
            // such as the new LevelRetry.
            EXPECT_EQ(*row.item, stored) << "the better row is left as it was";
        }
    }
}

TEST_P(TableSemantics, QueriesReadARangeInNumberOrderPageByPage) {
    // The numbers are chosen so that text order would show: as texts they would run 1, 10, 100,
    // 11, 2, 20, 3. Each score is ten times the level number, and the row of "b" must never appear
    // in a query for "a".
    BatchWrites writes;
    for (const int number : {1, 2, 3, 10, 11, 20, 100}) writes["levels"].push_back({level("a", number, number * 10)});
    writes["levels"].push_back({level("b", 5)});
    ASSERT_TRUE(cloud().batch(writes).ok());

    QueryRequest request{
        "levels", {}, "Unique_Id = :id AND LevelNo >= :from", {}, {}, {}, {{":id", "a"}, {":from", 3}}};
    int pages = 0;
    EXPECT_THAT(levelNumbers(cloud().queryAll(request, &pages)), ElementsAre(3, 10, 11, 20, 100));
    EXPECT_EQ(pages, 1);

    request.limit = 2;
    EXPECT_THAT(levelNumbers(cloud().queryAll(request, &pages)), ElementsAre(3, 10, 11, 20, 100));
    EXPECT_EQ(pages, 3) << "two, two and one, each from the previous page's last key";

    // The request is used again with its :from of 3 still in place. BETWEEN includes both ends, so
    // 3 and 20 are in and 100 is out, and the order is reversed.
    request.limit = {};
    request.scanForward = false;
    request.keyCondition = "Unique_Id = :id AND LevelNo BETWEEN :from AND :to";
    request.values[":to"] = 20;
    EXPECT_THAT(levelNumbers(cloud().queryAll(request)), ElementsAre(20, 11, 10, 3));

    // The limit counts rows read, before the filter drops some.
    request = {"levels", {}, "Unique_Id = :id", "LevelScore > :score", "LevelNo", {}, {{":id", "a"}, {":score", 100}},
               4};
    // The four rows read are levels 1, 2, 3 and 10 with scores 10, 20, 30 and 100. None is above
    // 100, so the page is empty and yet not the last: a reader has to go on while there is a last
    // key, not while there are rows.
    const PageResult first = cloud().query(request);
    ASSERT_TRUE(first.ok()) << first.error.message;
    EXPECT_THAT(first.items, IsEmpty());
    EXPECT_EQ(first.scannedCount, 4);
    ASSERT_TRUE(first.lastEvaluatedKey);
    EXPECT_EQ(*first.lastEvaluatedKey, (Item{{"Unique_Id", "a"}, {"LevelNo", 10}}));
    // Without the limit the filter keeps the scores 110, 200 and 1000, which are levels 11, 20 and
    // 100.
    request.limit = {};
    const std::vector<Item> rich = cloud().queryAll(request);
    EXPECT_THAT(levelNumbers(rich), ElementsAre(11, 20, 100));
    EXPECT_EQ(rich.front().size(), 1u) << "the projection keeps LevelNo alone";
}

TEST_P(TableSemantics, ASecondaryIndexHoldsOnlyTheRowsThatHaveItsKey) {
    BatchWrites writes;
    // Every third player has an FB_Id: 0, 3, 6, 9 and 12 share "friend", and 15, 18, 21, 24 and 27
    // share "1111111". The other twenty have none and must not be in the index at all.
    for (int player = 0; player < 30; ++player) {
        Item row{{"Unique_Id", fmt::format("player-{:02}", player)}, {"Gold", player}};
        if (player % 3 == 0) row["FB_Id"] = player < 15 ? "friend" : "1111111";
        writes["profiles"].push_back({row});
        // Thirty rows are more than one batch may hold, so a full one is sent as soon as it is
        // reached. The exchange leaves writes empty for the next, and the remainder goes out after
        // the loop.
        if (writes["profiles"].size() == TableStore::batchLimit) {
            const BatchWriteResult sent = cloud().batch(std::exchange(writes, {}));
            ASSERT_TRUE(sent.ok()) << sent.error.message;
        }
    }
    ASSERT_TRUE(cloud().batch(writes).ok());
    QueryRequest request{"profiles", "FB_Id-index", "FB_Id = :fb", {}, {}, {}, {{":fb", "friend"}}};
    request.scanForward = false;
    std::vector<std::string> ids;
    for (const Item& row : cloud().queryAll(request)) ids.push_back(row.at("Unique_Id").text());
    // The index has no range key to order rows of one FB_Id, so the ids are sorted before they are
    // compared.
    std::ranges::sort(ids);
    EXPECT_THAT(ids, ElementsAre("player-00", "player-03", "player-06", "player-09", "player-12"));

    request.limit = 2;
    int pages = 0;
    EXPECT_EQ(cloud().queryAll(request, &pages).size(), 5u);
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(cloud().scanAll({"profiles", "FB_Id-index"}).size(), 10u);
    // A scan of the index goes on from each page's last key, across both of its hash keys, missing and repeating none.
    ScanRequest scan{"profiles", "FB_Id-index"};
    scan.limit = 3;
    const std::vector<Item> rows = cloud().scanAll(scan, &pages);
    // The count of rows and the count of distinct ids must both be 10: a repeated row would lower
    // the second, a skipped one both. Pages of three make 3, 3, 3 and 1, and some page has to end
    // inside one hash key or pass from one to the other.
    std::set<std::string> scanned;
    for (const Item& row : rows) scanned.insert(row.at("Unique_Id").text());
    EXPECT_EQ(rows.size(), 10u);
    EXPECT_EQ(scanned.size(), 10u);
    EXPECT_EQ(pages, 4);

    request.consistentRead = true;
    EXPECT_EQ(cloud().query(request).error.fault, CloudFault::Validation) << "an index is never read consistently";
}

// A tournament slot's leaderboard: the index's hash and range key together pick the rows, whatever else lies under the
// same slot number, and the limit and the pages count those rows alone.
TEST_P(TableSemantics, AQueryOnBothKeysOfAnIndexReadsItsRowsAlone) {
    const TableSchema slots{"slots",
                            {"Unique_Id"},
                            KeyAttribute{"Tournament_Id"},
                            {{"SlotNo-StartTime-index", {"SlotNo", Type::Number}, KeyAttribute{"StartTime"}}}};
    ASSERT_TRUE(cloud().createTable(slots).ok());
    // The times are texts of one fixed width, so their text order is their time order. The second
    // and third lie one second apart, which tells a bound that includes its end from one that does
    // not.
    const std::string starts[] = {"2026-01-01 00:00:00", "2026-02-01 00:00:00", "2026-02-01 00:00:01",
                                  "2026-03-01 00:00:00"};
    BatchWrites writes;
    // The slot goes round by three and the start time by four, so each slot holds every start time
    // twice. In slot 1 these are p00 and p12 for the first, p09 and p21 for the second, p06 and
    // p18 for the third, and p03 and p15 for the last.
    for (int player = 0; player < 24; ++player)
        writes["slots"].push_back({Item{{"Unique_Id", fmt::format("p{:02}", player)},
                                        {"Tournament_Id", std::to_string(player % 4)},
                                        {"SlotNo", player % 3 + 1},
                                        {"StartTime", starts[player % 4]}}});
    ASSERT_TRUE(cloud().batch(std::exchange(writes, {})).ok());
    // Slot 1 holds p00, p03, ... p21, one start time after another.
    const std::tuple<std::string, Values, std::vector<std::string>> cases[] = {
        {"SlotNo = :s AND StartTime = :t", {{":t", starts[1]}}, {"p09", "p21"}},
        {"SlotNo = :s AND StartTime BETWEEN :a AND :b",
         {{":a", starts[1]}, {":b", starts[2]}},
         {"p06", "p09", "p18", "p21"}},
        {"SlotNo = :s AND StartTime < :t", {{":t", starts[1]}}, {"p00", "p12"}},
        {"SlotNo = :s AND StartTime <= :t", {{":t", starts[1]}}, {"p00", "p09", "p12", "p21"}},
        {"SlotNo = :s AND StartTime > :t", {{":t", starts[2]}}, {"p03", "p15"}},
        {"SlotNo = :s AND StartTime >= :t", {{":t", starts[2]}}, {"p03", "p06", "p15", "p18"}},
        {"SlotNo = :s AND begins_with(StartTime, :p)", {{":p", "2026-02"}}, {"p06", "p09", "p18", "p21"}},
        {"SlotNo = :s AND StartTime = :t", {{":t", "2026-04-01 00:00:00"}}, {}},
    };
    for (const auto& [condition, values, expected] : cases) {
        QueryRequest request{"slots", "SlotNo-StartTime-index", condition};
        request.values = values;
        request.values[":s"] = 1;
        request.scanForward = false;
        // One row to a page makes the page count tell how many rows were read to find the answer.
        request.limit = 1;
        int pages = 0;
        std::vector<std::string> ids, times;
        for (const Item& row : cloud().queryAll(request, &pages)) {
            ids.push_back(row.at("Unique_Id").text());
            times.push_back(row.at("StartTime").text());
        }
        // Rows come newest start first, but two players with one start time have no promised order
        // between them. So the times are checked as they came and the ids only after sorting.
        EXPECT_TRUE(std::ranges::is_sorted(times, std::greater<>())) << condition;
        std::ranges::sort(ids);
        EXPECT_EQ(ids, expected) << condition;
        // One page beyond the rows is allowed, because a full page may carry a last key although
        // nothing follows it. If the limit counted the slot's other rows, an answer of two could
        // take up to eight pages or more.
        EXPECT_LE(pages, int(expected.size()) + 1) << condition << ": a page of one answer row each";
        const PageResult first = cloud().query(request);
        ASSERT_TRUE(first.ok()) << first.error.message;
        // The very first page must already hold an answer, if there is one; pages emptied by a
        // later filter would fail here.
        EXPECT_EQ(first.items.size(), std::min<size_t>(1, expected.size())) << condition;
    }
}

// The ten odd levels have started by the given time and the ten even ones have not. Reading 20
// rows three at a time takes at least seven pages, whatever the filter drops; a backend may add an
// empty page at the end.
TEST_P(TableSemantics, ScansFilterEveryRowAcrossPages) {
    BatchWrites writes;
    for (int number = 1; number <= 20; ++number)
        writes["levels"].push_back({Item{{"Unique_Id", fmt::format("p{}", number % 4)},
                                         {"LevelNo", number},
                                         {"StartDate", number % 2 ? "2026-01-01 00:00:00" : "2027-01-01 00:00:00"}}});
    ASSERT_TRUE(cloud().batch(writes).ok());
    ScanRequest request{"levels", {}, "StartDate <= :now", {}, {}, {{":now", "2026-06-01 12:00:00"}}, 3};
    int pages = 0;
    const std::vector<Item> running = cloud().scanAll(request, &pages);
    EXPECT_EQ(running.size(), 10u);
    EXPECT_GE(pages, 7);
}

// A batch that breaks a rule is refused as a whole. After 26 writes are turned down and 25
// accepted, the query finds 25 rows, and level 26 is not among them.
TEST_P(TableSemantics, ABatchTakesAtMostTwentyFiveDistinctWrites) {
    BatchWrites writes;
    for (int number = 1; number <= 26; ++number) writes["levels"].push_back({level("a", number)});
    EXPECT_EQ(cloud().batch(writes).error.fault, CloudFault::Validation);
    writes["levels"].pop_back();
    const BatchWriteResult done = cloud().batch(writes);
    ASSERT_TRUE(done.ok()) << done.error.message;
    EXPECT_THAT(done.unprocessed, IsEmpty());
    EXPECT_EQ(cloud().queryAll({"levels", {}, "Unique_Id = :id", {}, {}, {}, {{":id", "a"}}}).size(), 25u);

    // The two writes differ in score but have the same key, and that alone makes the batch
    // invalid.
    BatchWrites twice{{"levels", {{level("a", 1)}, {level("a", 1, 5)}}}};
    EXPECT_EQ(cloud().batch(twice).error.fault, CloudFault::Validation);
    // A write with its first part left empty is a deletion, and the second part is the key. Two of
    // the 25 rows go, which leaves 23.
    BatchWrites deletes{{"levels", {{{}, levelKey("a", 1)}, {{}, levelKey("a", 2)}}}};
    const BatchWriteResult deleted = cloud().batch(deletes);
    ASSERT_TRUE(deleted.ok()) << deleted.error.message;
    EXPECT_EQ(cloud().queryAll({"levels", {}, "Unique_Id = :id", {}, {}, {}, {{":id", "a"}}}).size(), 23u);
}

TEST_P(TableSemantics, RequestsThatTheServiceRefuses) {
    // A request kept as a function, so that it is sent only when its turn comes in the loop below.
    // The expected fault is Validation unless a case names another.
    struct Case {
        std::string what;
        std::function<CloudFault()> send;
        CloudFault fault = CloudFault::Validation;
    };
    // The row "a", 1 is never stored here, because each write to it is one that must be refused.
    // Those refusals therefore come from the request itself; the cases that need a stored row put
    // their own under "b", "c" or "d".
    const std::vector<Case> cases{
        {"a key of the wrong type",
         [&] { return cloud().get({"levels", {{"Unique_Id", "a"}, {"LevelNo", "1"}}}).error.fault; }},
        {"a key without its range", [&] { return cloud().get({"levels", {{"Unique_Id", "a"}}}).error.fault; }},
        {"an empty text as key", [&] { return cloud().put({"levels", level("", 1)}).error.fault; }},
        {"an unused value", [&] { return cloud().put({"levels", level("a", 1), {}, {}, {{":v", 1}}}).error.fault; }},
        {"an undefined value", [&] { return cloud().update({"levels", levelKey("a", 1), "SET x = :v"}).error.fault; }},
        {"a change of the key",
         [&] {
             return cloud().update({"levels", levelKey("a", 1), "SET LevelNo = :v", {}, {}, {{":v", 2}}}).error.fault;
         }},
        {"a reserved word as a name",
         [&] {
             return cloud().update({"levels", levelKey("a", 1), "SET Status = :v", {}, {}, {{":v", 2}}}).error.fault;
         }},
        {"a garbled expression",
         [&] { return cloud().update({"levels", levelKey("a", 1), "SET = :v", {}, {}, {{":v", 2}}}).error.fault; }},
        {"an addition to the key",
         [&] {
             return cloud().update({"levels", levelKey("a", 1), "ADD LevelNo :v", {}, {}, {{":v", 2}}}).error.fault;
         }},
        {"an addition to a text",
         [&] {
             Item row = level("c", 1);
             row.emplace("Name", "Ann");
             EXPECT_TRUE(cloud().put({"levels", row}).ok());
             return cloud().update({"levels", levelKey("c", 1), "ADD Name :v", {}, {}, {{":v", 2}}}).error.fault;
         }},
        {"a deletion of texts from a set of numbers",
         [&] {
             // The set holds numbers and the value to take away is a set of texts. Even with "1"
             // in both, the types differ, and that is an error rather than a deletion that finds
             // nothing.
             Item row = level("d", 1);
             row.emplace("Seen", *AttributeValue::numberSet({"1", "2"}));
             EXPECT_TRUE(cloud().put({"levels", row}).ok());
             return cloud()
                 .update(
                     {"levels", levelKey("d", 1), "DELETE Seen :v", {}, {}, {{":v", AttributeValue::stringSet({"1"})}}})
                 .error.fault;
         }},
        {"two clauses on one path",
         [&] {
             return cloud()
                 .update({"levels", levelKey("a", 1), "SET x = :v REMOVE x", {}, {}, {{":v", 2}}})
                 .error.fault;
         }},
        {"an item beyond 400 KiB",
         [&] {
             // The text alone fills the 400 KiB; the attribute names and the other values count as
             // well and push the row over.
             Item big = level("a", 1);
             big.emplace("Notes", std::string(400 * 1024, 'x'));
             return cloud().put({"levels", big}).error.fault;
         }},
        {"an update that grows an item beyond 400 KiB",
         [&] {
             Item row = level("b", 1);
             // The 100 bytes left free hold the key, the score and the names, so the row is
             // accepted. The update then adds 200 bytes and a name, so the limit has to be checked
             // on the row that results, not on the request.
             row.emplace("Notes", std::string(400 * 1024 - 100, 'x'));
             EXPECT_TRUE(cloud().put({"levels", row}).ok()) << "an item just within";
             return cloud()
                 .update({"levels", levelKey("b", 1), "SET More = :v", {}, {}, {{":v", std::string(200, 'y')}}})
                 .error.fault;
         }},
        {"a query on no key",
         [&] { return cloud().query({"levels", {}, "LevelNo = :v", {}, {}, {}, {{":v", 2}}}).error.fault; }},
        {"an unknown index",
         [&] { return cloud().query({"levels", "nowhere", "Unique_Id = :v", {}, {}, {}, {{":v", "a"}}}).error.fault; }},
        {"an unknown table", [&] { return cloud().get({"nowhere", {{"Unique_Id", "a"}}}).error.fault; },
         CloudFault::NoTable},
        {"a second table of one name", [&] { return cloud().createTable(levels).error.fault; },
         CloudFault::TableExists},
    };
    for (const Case& test : cases) EXPECT_EQ(test.send(), test.fault) << test.what;
}

TEST_P(TableSemantics, BucketsListByPrefixPageByPage) {
    const PutObjectResult bucket = cloud().createBucket("episodes-test");
    ASSERT_TRUE(bucket.ok()) << bucket.error.message;
    const std::vector<std::string> keys{"pf-episode-290-xmls/Episode-290.xml", "pf-episode-290-xmls/Level-4336.xml",
                                        "pf-episode-290-xmls/Level-4337.xml", "pf-episode-291-xmls/Episode-291.xml",
                                        "readme.txt"};
    // Each object's content is made from its key, so a download that returned a neighbour's bytes
    // would be noticed.
    for (const std::string& key : keys) ASSERT_TRUE(cloud().upload("episodes-test", key, "<" + key + ">").ok());

    // Three of the five keys have this prefix, so two to a page gives a page of two and a page of
    // one.
    ListObjectsRequest request{"episodes-test", "pf-episode-290-xmls", {}, 2};
    std::vector<std::string> listed;
    // The bound keeps a service that hands out tokens without end from hanging the test; the
    // listing is normally left by the break when no token comes back.
    for (int page = 0; page < 5; ++page) {
        const ListObjectsResult result = cloud().list(request);
        ASSERT_TRUE(result.ok()) << result.error.message << " after " << request.continuationToken.value_or("");
        for (const ObjectSummary& object : result.objects) listed.push_back(object.key);
        if (!result.nextContinuationToken) break;
        request.continuationToken = result.nextContinuationToken;
    }
    EXPECT_THAT(listed, ElementsAre(keys[0], keys[1], keys[2]));

    const GetObjectResult file = cloud().download("episodes-test", keys[1]);
    ASSERT_TRUE(file.ok()) << file.error.message;
    EXPECT_EQ(file.bytes, "<" + keys[1] + ">");
    EXPECT_EQ(cloud().download("episodes-test", "pf-episode-290-xmls/Level-1.xml").error.fault, CloudFault::NoObject);
    EXPECT_EQ(cloud().list({"no-such-bucket"}).error.fault, CloudFault::NoBucket);
}

// A service under load takes part of a batch and hands the rest back; this one keeps back the last three writes of
// every batch the first time it sees them.
class LoadedService : public ForwardingTables {
public:
    using ForwardingTables::ForwardingTables;
    using TableStore::batchWrite;

    // Takes writes off the end of each table's list until three are held back, one is left, or the
    // last has been seen before. A batch of 25 new rows sends 22 on. A batch made of rows held
    // back earlier passes whole, which is what lets a repeated upload finish.
    void batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) override {
        BatchWrites heldBack;
        for (auto& [table, requests] : writes) {
            while (requests.size() > 1 && heldBack[table].size() < 3 && !seen_.contains(keyOf(requests.back()))) {
                // The key has to be noted before the write is moved away on the next line.
                // Inserting at the front keeps the held writes in the order they had in the batch.
                seen_.insert(keyOf(requests.back()));
                heldBack[table].insert(heldBack[table].begin(), std::move(requests.back()));
                requests.pop_back();
            }
        }
        // The answer may come after this call has returned, so the callback owns its copy of what
        // was held back. A failed batch keeps its result untouched, as nothing of it was taken.
        inner_.batchWrite(std::move(writes), [heldBack, done = std::move(done)](BatchWriteResult result) mutable {
            if (result.ok()) result.unprocessed = std::move(heldBack);
            done(std::move(result));
        });
    }

private:
    // Identifies a write by its whole row, so the same key with other values counts as new. It
    // reads the row to be put, and therefore works for puts only, never for deletions.
    static std::string keyOf(const WriteRequest& write) { return toJson(*write.put).dump(); }
    // Kept for the life of the service and not per batch, so a write is held back once at most.
    std::set<std::string> seen_;
};

// The level sync's own requests: its upload through the batch sender, sent again with what was handed back, and its
// read of all of a player's rows, newest level first, with only the four attributes it merges.
TEST_P(TableSemantics, TheLevelSyncsUploadLandsWholeAndItsReadBringsEveryRowBack) {
    LoadedService loaded(backend_->tables());
    std::vector<WriteRequest> writes;
    for (int number = 1; number <= 60; ++number) {
        Item row = level("veteran", number, 1000 + number);
        row["LevelStar"] = number % 3 + 1;
        row["UpdatedDate"] = "2026-12-29";
        writes.push_back({row});
    }
    // Sixty rows go out as batches of 25, 25 and 10, three requests, and each returns three rows.
    // The second round sends those nine in one request and gets nothing back. The limit on rounds
    // ends the test if writes kept being returned.
    for (int round = 0; round < 3 && !writes.empty(); ++round) {
        std::optional<BatchOutcome> outcome;
        writeInBatches(loaded, "levels", std::move(writes), [&](BatchOutcome sent) { outcome = std::move(sent); });
        ASSERT_TRUE(runUntilAnswered([&] { return outcome.has_value(); }));
        ASSERT_FALSE(outcome->error) << outcome->error.message;
        EXPECT_EQ(outcome->requests, round == 0 ? 3 : 1);
        // Only what was handed back goes into the next round; the list was moved into the sender
        // and is filled again here.
        writes = std::move(outcome->unprocessed);
        EXPECT_EQ(writes.size(), round == 0 ? 9u : 0u) << "three of each batch, handed back in round " << round;
    }
    EXPECT_TRUE(writes.empty());

    QueryRequest read{.table = "levels",
                      .keyCondition = "Unique_Id = :v_id",
                      .projection = "LevelScore,LevelStar,LevelNo,Unique_Id",
                      .values = {{":v_id", "veteran"}},
                      .scanForward = false};
    std::optional<AllPagesResult> rows;
    readAllPages(backend_->tables(), read, [&](AllPagesResult all) { rows = std::move(all); });
    ASSERT_TRUE(runUntilAnswered([&] { return rows.has_value(); }));
    ASSERT_TRUE(rows->ok()) << rows->error.message;
    ASSERT_EQ(rows->items.size(), 60u);
    // Backwards order puts level 60 first and level 1, with its 1001 points, last.
    EXPECT_EQ(rows->items.front().at("LevelNo"), AttributeValue(60));
    EXPECT_EQ(rows->items.back().at("LevelScore"), AttributeValue(1001));
    EXPECT_EQ(rows->items[10].size(), 4u) << "no attribute beyond the four";
}

// A file of three chunks and a bit goes up in signed chunks, and comes down whole; a listing is a presigned address.
TEST_P(TableSemantics, ALargeFileGoesUpInSignedChunksAndComesDownWhole) {
    ASSERT_TRUE(cloud().createBucket("levels-test").ok());
    std::string file;
    // The size ends a little beyond three chunks of 65536 bytes, so the last chunk is a short one.
    // Numbered lines make a chunk that is lost, doubled or out of place change the content.
    for (int line = 0; file.size() < 3 * 65536 + 1000; ++line) file += "<Row n=\"" + std::to_string(line) + "\"/>\n";
    // Exactly one chunk, the edge at which no short chunk is left over. The key it is stored under
    // has a space and a plus sign, which must be encoded the same way in the address and in what
    // is signed.
    const std::string exact(65536, 'x');
    ASSERT_TRUE(cloud().upload("levels-test", "big/Level-4336.xml", file).ok());
    ASSERT_TRUE(cloud().upload("levels-test", "big/one chunk+.xml", exact).ok());
    EXPECT_EQ(cloud().download("levels-test", "big/Level-4336.xml").bytes, file);
    EXPECT_EQ(cloud().download("levels-test", "big/one chunk+.xml").bytes, exact);
    const ListObjectsResult listed = cloud().list({"levels-test", "big/"});
    ASSERT_TRUE(listed.ok()) << listed.error.message;
    ASSERT_EQ(listed.objects.size(), 2u);
    // The listing is in key order, where a capital L comes before a small o, so the first object
    // is the large file. Its size must be that of the content, without the signatures sent between
    // the chunks.
    EXPECT_EQ(listed.objects[0].size, static_cast<std::int64_t>(file.size()));

    // The rest concerns signed addresses and requests, so a backend without a remote store is done
    // here.
    RemoteObjectStore* remote = backend_->remoteObjects();
    if (!remote) return;
    // The address is good for a plain GET, with no header and no keys of the fetcher's own.
    std::optional<std::string> address;
    // A flag of its own, because the address may come back empty: waiting on the address alone
    // could not tell a refusal from no answer yet.
    bool answered = false;
    remote->presignedUrl("levels-test", "big/one chunk+.xml", 600, [&](std::optional<std::string> url) {
        address = std::move(url);
        answered = true;
    });
    ASSERT_TRUE(runUntilAnswered([&] { return answered; }));
    ASSERT_TRUE(address);
    EXPECT_THAT(*address, testing::HasSubstr("X-Amz-Expires=600"));
    std::optional<HttpResponse> fetched;
    backend_->web()->send({*address}, [&](const HttpResponse& response) { fetched = response; });
    ASSERT_TRUE(runUntilAnswered([&] { return fetched.has_value(); }));
    EXPECT_EQ(fetched->status, 200) << fetched->body;
    EXPECT_EQ(fetched->body, exact);

    // Chunks signed with another secret are refused, and nothing is stored.
    RemoteObjectStore forged{*backend_->web(),
                             std::make_shared<CredentialSource>(AwsCredentials{"S3RVER", "forged"}),
                             {backend_->storageUrl(), "us-east-1"},
                             true};
    CloudCalls forgedCalls{tableStore(), forged};
    EXPECT_EQ(forgedCalls.upload("levels-test", "big/forged.xml", file).error.fault, CloudFault::Refused);
    EXPECT_EQ(cloud().download("levels-test", "big/forged.xml").error.fault, CloudFault::NoObject);
}

// Every case runs once for each name, and the name becomes the end of the test's own name.
// GoogleTest accepts only letters, digits and underscores there, so a new backend needs a name
// made of those.
INSTANTIATE_TEST_SUITE_P(Backends, TableSemantics, testing::ValuesIn(cloudBackendNames()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace puffmere
