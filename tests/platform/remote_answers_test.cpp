// The services' answers as the remote ports read them, one kind of answer each; whatever else arrives is fuzzed.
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
