// The services' answers as the remote ports read them, one kind of answer each; whatever else arrives is fuzzed.
#include <nlohmann/json.hpp>

#include "platform/attribute_json.h"
#include "platform/remote_cloud.h"
#include "support/test.h"

namespace puffmere {
namespace {

TEST(RemoteAnswers, APageItsRowsAndItsLastKeyOrNothingWhenGarbled) {
    const PageResult page = remote_answers::tablePage(
        R"({"Items": [{"Unique_Id": {"S": "a"}, "LevelNo": {"N": "12"}}], "LastEvaluatedKey": {"LevelNo": {"N": "12"}},
            "ScannedCount": 3})");
    ASSERT_TRUE(page.ok()) << page.error.message;
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_EQ(page.items[0].at("LevelNo"), AttributeValue(12));
    EXPECT_EQ(page.lastEvaluatedKey, (Item{{"LevelNo", 12}}));
    EXPECT_EQ(page.scannedCount, 3);
    for (const char* garbled : {"<html>", R"({"Items": [{"a": {"Q": 1}}]})", R"({"Items": [], "ScannedCount": "x"})"})
        EXPECT_EQ(remote_answers::tablePage(garbled).error.fault, CloudFault::Network) << garbled;
}

// The note of a row: every other one a text that looks like the rows' own punctuation, which only the JSON library
// reads, the rest plain.
std::string noteOf(size_t row) { return row % 2 ? fmt::format(R"(],{{"}}[ row {})", row) : fmt::format("row {}", row); }

// A page's answer of this many rows, numbered from 0, each with its note.
std::string pageOfRows(int rows, std::string_view before = "", std::string_view after = "") {
    std::string body = fmt::format(R"({{{}"Items" : [ )", before);
    for (int row = 0; row < rows; ++row)
        body += fmt::format(R"({}{{"LevelNo": {{"N": "{}"}}, "Note": {{"S": {}}}}})", row ? ",\n" : "", row,
                            nlohmann::json(noteOf(static_cast<size_t>(row))).dump());
    return body + fmt::format(R"( ]{}, "ScannedCount": {}}})", after, rows);
}

// The rows as the JSON library reads the whole answer.
std::vector<Item> readByTheLibrary(const std::string& body) {
    std::vector<Item> items;
    for (const nlohmann::json& row : nlohmann::json::parse(body).value("Items", nlohmann::json::array()))
        items.push_back(itemFromJson(row).value());
    return items;
}

// Read a slice at a time, a page gives what it gives read whole, and what the JSON library reads of it: its rows in
// order, its last key and its count, also where its rows' texts hold brackets, quotes and commas; and a row that is
// garbled makes the page unreadable when its slice comes, whatever came before it.
TEST(RemoteAnswers, APageIsReadASliceAtATime) {
    const std::string lastKey = R"({"LevelNo": {"N": "7"}})";
    const struct {
        std::string name, body;
        std::vector<size_t> readAfterEach;
        bool readable;
    } cases[] = {
        {"rows after the key",
         pageOfRows(1234, fmt::format(R"("LastEvaluatedKey": {}, )", lastKey)),
         {500, 1000, 1234},
         true},
        {"rows before the key",
         pageOfRows(1000, "", fmt::format(R"(, "LastEvaluatedKey": {})", lastKey)),
         {500, 1000},
         true},
        {"no rows", pageOfRows(0), {0}, true},
        {"no list of rows", R"({"Count": 0})", {0}, true},
        {"garbled in the second slice",
         pageOfRows(900).replace(pageOfRows(900).find(R"("N": "700")"), 10, R"("Q": 1)"),
         {500, 500},
         false},
        {"a list that does not end", pageOfRows(600).substr(0, pageOfRows(600).size() - 40), {500, 500}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        remote_answers::TablePageReader reader{c.body};
        for (size_t slice = 0; slice < c.readAfterEach.size(); ++slice) {
            EXPECT_EQ(reader.read(500), slice + 1 == c.readAfterEach.size()) << "slice " << slice;
            if (c.readable || slice + 1 < c.readAfterEach.size()) EXPECT_EQ(reader.rowsRead(), c.readAfterEach[slice]);
        }
        const PageResult& page = reader.page();
        const PageResult whole = remote_answers::tablePage(c.body);
        ASSERT_EQ(page.ok(), c.readable) << page.error.message;
        EXPECT_EQ(whole.ok(), c.readable);
        if (!c.readable) continue;
        ASSERT_EQ(page.items.size(), c.readAfterEach.back());
        EXPECT_EQ(page.items, whole.items);
        EXPECT_EQ(page.items, readByTheLibrary(c.body));
        for (size_t row = 0; row < page.items.size(); ++row) {
            ASSERT_EQ(page.items[row].at("LevelNo"), AttributeValue(static_cast<int>(row)));
            ASSERT_EQ(page.items[row].at("Note").text(), noteOf(row));
        }
        EXPECT_EQ(page.lastEvaluatedKey.has_value(), c.body.find("LastEvaluatedKey") != std::string::npos);
        EXPECT_EQ(page.scannedCount, c.body.find("ScannedCount") != std::string::npos ? page.items.size() : 0);
    }
}

// A network on which the test answers each request itself, when it likes.
class AnsweredByHand : public Http {
public:
    std::vector<Done> waiting;
    void send(HttpRequest, Done done) override { waiting.push_back(std::move(done)); }
};

// A server that sends a query's 1,234 rows in one page: the store reads them a slice a frame, the first in the
// answer's own, and answers once it has read the last.
TEST(RemoteAnswers, TheTableStoreReadsALargePageOverSeveralFrames) {
    AnsweredByHand network;
    RemoteTableStore store(network, std::make_shared<CredentialSource>(AwsCredentials{"key", "secret"}),
                           ServiceSettings{"http://tables.test", "us-east-1"}, "");
    std::optional<PageResult> page;
    store.query({.table = "pf_leveldata", .keyCondition = "Unique_Id = :id", .values = {{":id", "a"}}},
                [&](PageResult answer) { page = std::move(answer); });
    runFrames(1);
    ASSERT_EQ(network.waiting.size(), 1u);
    network.waiting[0](HttpResponse{200, pageOfRows(1234)});
    int frames = 0;
    for (; !page && frames < 10; ++frames) runFrames(1);
    EXPECT_EQ(frames, 2) << "500 rows in the answer's frame, then 500 and 234";
    ASSERT_TRUE(page && page->ok());
    EXPECT_EQ(page->items.size(), 1234u);
}

TEST(RemoteAnswers, HandedBackWritesKeepTheirTablesOwnNames) {
    const BatchWriteResult batch = remote_answers::unprocessedWrites(
        R"({"UnprocessedItems": {"game_pf_leveldata": [{"PutRequest": {"Item": {"LevelNo": {"N": "3"}}}},
                                                      {"DeleteRequest": {"Key": {"LevelNo": {"N": "4"}}}}]}})",
        "game_");
    ASSERT_TRUE(batch.ok()) << batch.error.message;
    const auto& writes = batch.unprocessed.at("pf_leveldata");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0].put, (Item{{"LevelNo", 3}}));
    EXPECT_EQ(writes[1].deleteKey, (Item{{"LevelNo", 4}}));
    EXPECT_TRUE(remote_answers::unprocessedWrites("{}", "game_").unprocessed.empty());
    EXPECT_FALSE(remote_answers::unprocessedWrites(R"({"UnprocessedItems": {"t": [7]}})", "").ok());
}

TEST(RemoteAnswers, AListingThatSaysThereIsMoreMustSayWhereToGoOn) {
    const ListObjectsResult listing = remote_answers::objectListing(
        "<ListBucketResult><IsTruncated>true</IsTruncated><NextContinuationToken>t1</NextContinuationToken>"
        "<Contents><Key>pf-episode-290-xmls/Level-4336.xml</Key><Size>20480</Size></Contents></ListBucketResult>");
    ASSERT_TRUE(listing.ok());
    ASSERT_EQ(listing.objects.size(), 1u);
    EXPECT_EQ(listing.objects[0].size, 20480);
    EXPECT_EQ(listing.nextContinuationToken, "t1");
    EXPECT_FALSE(
        remote_answers::objectListing("<ListBucketResult><IsTruncated>true</IsTruncated></ListBucketResult>").ok());
    EXPECT_FALSE(remote_answers::objectListing("{}").ok());
}

}  // namespace
}  // namespace puffmere
