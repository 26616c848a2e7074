/*
 * Checks two pure text functions of AwsRest without booting the game or sending a request: the
 * filler payload for uploads, and the split of a bucket text into bucket and key.
 */
#include "services/aws_rest.h"

#include "support/test.h"

namespace puffmere {
namespace {

TEST(AwsRest, TheTestPayloadIsSixtySixBlocksOfAtLeastAKilobyte) {
    const std::string empty = AwsRest::Make65KPayload("");
    EXPECT_EQ(empty, std::string(66 * 1024, '\n'));
    const std::string text = AwsRest::Make65KPayload("abc");
    EXPECT_EQ(text.size(), 66u * 1024u) << "256 lines of four characters to a block";
    EXPECT_TRUE(text.starts_with("abc\nabc\n"));
    // A line is never cut to fit: 1500 characters and the line break already exceed 1024, so each
    // block is 1501 long.
    EXPECT_EQ(AwsRest::Make65KPayload(std::string(1500, 'x')).size(), 66u * 1501u) << "one line is a block";
}

TEST(AwsRest, ABucketTextCarriesItsFolderInFrontOfTheKey) {
    EXPECT_EQ(AwsRest::objectOf("media", "list.csv"), (std::pair<std::string, std::string>{"media", "list.csv"}));
    EXPECT_EQ(AwsRest::objectOf("media/video", "list.csv"),
              (std::pair<std::string, std::string>{"media", "video/list.csv"}));
    // The folder's own trailing slash is kept and another is added before the key, so the slash is
    // doubled.
    EXPECT_EQ(AwsRest::objectOf("media/video/", "a.mp4"),
              (std::pair<std::string, std::string>{"media", "video//a.mp4"}));
}

}  // namespace
}  // namespace puffmere
