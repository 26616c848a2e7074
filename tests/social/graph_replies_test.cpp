/*
 * Feeds literal JSON replies to the parsers and checks what survives, with no network or game
 * state behind them. A bad profile gives no value at all, while a bad list loses only its
 * unreadable elements. Received requests go through two steps, first read into replies and then
 * sorted into those to list and those to delete. The last test checks the one-day wait by plain
 * arithmetic on seconds.
 */
#include "social/graph_replies.h"
#include "social/friend_requests.h"

namespace puffmere {
namespace {

TEST(GraphReplies, AProfileNeedsAnIdAndNoError) {
    EXPECT_EQ(readMe(R"({"id":"42","name":"Ann Lee"})")->name, "Ann Lee");
    EXPECT_EQ(readMe(R"({"id":42})")->me, "42") << "an id written as a number";
    // The first reply has a usable id, yet its error alone must reject it.
    for (const char* bad : {R"({"error":{"message":"expired","code":190},"id":"42"})", R"({"name":"Ann"})",
                            R"({"id":""})", R"([1,2])", "", "<html>", R"({"id":{"x":1}})"})
        EXPECT_FALSE(readMe(bad)) << bad;
}

TEST(GraphReplies, AListSkipsTheElementsItCannotReadAndKeepsEachIdOnce) {
    // Two of the six elements survive: id 2 is dropped for want of a name, and the second id 1
    // does not rename the first.
    const auto friends =
        readFriends(R"({"data":[{"id":"1","name":"A"},{"name":"no id"},{"id":"2"},"text",{"id":"1","name":"again"},)"
                    R"({"id":"3","name":"C \u00e9"}],"paging":{"next":"x"}})");
    ASSERT_EQ(friends.size(), 2u);
    EXPECT_EQ(friends[0].uid, "1");
    EXPECT_EQ(friends[1].name, "C é");
    EXPECT_TRUE(readFriends(R"({"data":[]})").empty());
    // An error or a misshapen data field reads the same as having no friends, so the list alone
    // cannot tell them apart.
    EXPECT_TRUE(readFriends(R"({"error":{"message":"x"}})").empty());
    EXPECT_TRUE(readFriends(R"({"data":{"id":"1"}})").empty());

    // The ids all differ, so any shortfall would mean a cap on the list.
    std::string huge = R"({"data":[)";
    for (int i = 0; i < 5000; ++i) huge += fmt::format(R"({}{{"id":"{}","name":"F{}"}})", i ? "," : "", i, i);
    EXPECT_EQ(readFriends(huge + "]}").size(), 5000u);

    const auto invitable = readInvitableFriends(
        R"({"data":[{"id":"7","name":"G","picture":{"data":{"url":"https://p/7.jpg"}}},{"id":"8","name":"H"}]})");
    ASSERT_EQ(invitable.size(), 2u);
    EXPECT_EQ(invitable[0].url, "https://p/7.jpg");
    EXPECT_EQ(invitable[1].url, "") << "a friend without a picture is still invitable";
}

TEST(GraphReplies, ReceivedRequestsAreListedNewestFirstOnceForEachSenderAndKind) {
    const auto replies = readAppRequests(R"({"data":[
        {"id":"r1","from":{"id":"5","name":"Eve"},"data":"send_life|","created_time":"2026-01-01T10:00:00+0000"},
        {"id":"r2","from":{"id":"5","name":"Eve"},"data":"send_life|","created_time":"2026-01-02T10:00:00+0000"},
        {"id":"r3","from":{"id":"6","name":"Fay"},"data":"ask_move","created_time":"2026-01-03T10:00:00+0000"},
        {"id":"r4","from":{"id":"6","name":"Fay"},"data":"invite|","created_time":"2026-01-04T10:00:00+0000"},
        {"id":"r5","from":{"id":"6"},"data":"gift_of_gold|9","created_time":"2026-01-05T10:00:00+0000"},
        {"id":"r6","data":"ask_life|"},
        {"id":"r7","from":{"id":"5","name":"Eve"},"data":"ask_life|3","created_time":"2026-01-01T09:00:00+0000"}]})");
    ASSERT_EQ(replies.size(), 6u) << "a request from nobody is no request";
    const ReceivedRequests sorted = sortReceived(replies);
    // Eve's r1 and r2 share sender and kind: r1 is listed and r2 is deleted, though newer. The
    // unknown kind r5 lands in neither list.
    ASSERT_EQ(sorted.listed.size(), 3u);
    EXPECT_EQ(sorted.listed[0].request_id, "r3");
    EXPECT_EQ(sorted.listed[0].requestType, "ask_move");
    // The value is what follows the bar: "ask_move" has no bar and gives an empty one,
    // "ask_life|3" gives "3".
    EXPECT_EQ(sorted.listed[0].DataValue, "");
    EXPECT_EQ(sorted.listed[1].request_id, "r1");
    EXPECT_EQ(sorted.listed[2].DataValue, "3");
    EXPECT_EQ(sorted.toDelete, (std::vector<std::string>{"r2", "r4"})) << "an unknown kind is left alone";
}

TEST(GraphReplies, TheWaitEndsOnlyStrictlyAfterADay) {
    EXPECT_TRUE(coolDownOver(1.7e9, 0)) << "never sent";
    // Exactly 86400 seconds have passed here, which still counts as waiting; one more ends it.
    EXPECT_FALSE(coolDownOver(86400 + 500, 500));
    EXPECT_TRUE(coolDownOver(86401 + 500, 500));
}

}  // namespace
}  // namespace puffmere
