#include "social/friend_selection.h"
#include "social/friend_directory.h"
#include "support/cpu_time.h"
#include "support/test.h"

#include <limits>

namespace puffmere {
namespace {

TEST(FriendPager, PagesWrapRoundToTheHeadAndAStartBeyondTheListBeginsAgain) {
    struct Case {
        int count, start, size;
        std::vector<int> first;
        std::optional<int> next;
    } cases[] = {
        {23, 0, 10, {0, 9}, 10},           {23, 10, 10, {10, 19}, 20},        {23, 20, 10, {20, 22, 0, 6}, 7},
        {10, 7, 10, {0, 9}, std::nullopt}, {60, 50, 50, {50, 59, 0, 39}, 40}, {60, 60, 50, {0, 49}, 50},
        {60, 100, 50, {0, 49}, 50},        {0, 0, 10, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        const Page page = wrapPage(c.count, c.start, c.size);
        EXPECT_EQ(page.nextStart, c.next) << c.count << " from " << c.start;
        EXPECT_EQ(static_cast<int>(page.positions.size()), std::min(c.count, c.size));
        // The runs of the page, given by their ends.
        std::vector<int> ends;
        for (size_t i = 0; i < page.positions.size(); ++i)
            if (i == 0 || page.positions[i] != page.positions[i - 1] + 1) {
                if (i > 0) ends.push_back(page.positions[i - 1]);
                ends.push_back(page.positions[i]);
            }
        if (!page.positions.empty()) ends.push_back(page.positions.back());
        EXPECT_EQ(ends, c.first) << c.count << " from " << c.start;
    }
}

TEST(FriendPager, BatchesOfFiftyTakeTheQueueInOrder) {
    std::vector<std::string> queue;
    queue.reserve(120);
    for (int i = 0; i < 120; ++i) queue.push_back(std::to_string(i));
    std::vector<size_t> sizes;
    while (!queue.empty()) sizes.push_back(takeBatch(queue).size());
    EXPECT_EQ(sizes, (std::vector<size_t>{50, 50, 20}));
}

TEST(FriendSelectionModel, TicksFollowTheIdsAndSelectAllFlips) {
    FriendSelection selection;
    selection.fill({{"1", "A"}, {"2", "B"}, {"3", "C"}});
    EXPECT_TRUE(selection.toggle("2"));
    EXPECT_FALSE(selection.toggle("9")) << "a friend not listed";
    EXPECT_EQ(selection.selectedIds(), std::vector<std::string>{"2"});
    selection.selectAll();
    EXPECT_TRUE(selection.allSelected());
    selection.selectAll();
    EXPECT_EQ(selection.selectedCount(), 0);
    EXPECT_FALSE(FriendSelection().allSelected()) << "an empty list has nothing all selected";
}

TEST(LevelScoresModel, AGuestsScoresBecomeThePlayersOnTheFirstLogin) {
    LevelScores scores;
    scores.raise(std::string(guestId), 3, 5000);
    scores.raise(std::string(guestId), 4, 100);
    scores.raise("42", 3, 3000);
    scores.raise("42", 4, 800);
    scores.adoptGuest("42", true);
    EXPECT_EQ(scores.find("42", 3)->score, 5000) << "the better guest score is the player's";
    EXPECT_EQ(scores.find(std::string(guestId), 3), nullptr);
    EXPECT_EQ(scores.find(std::string(guestId), 4)->score, 100) << "a lower guest score stays the guest's";

    LevelScores fresh;
    fresh.raise(std::string(guestId), 2, 700);
    fresh.adoptGuest("42", false);
    EXPECT_EQ(fresh.find("42", 2)->score, 700) << "without a row of the player's, the guest was the player";
    fresh.raise("42", 2, 600);
    EXPECT_EQ(fresh.find("42", 2)->score, 700) << "scores only rise";
}

// A veteran who signs in has a score of their own on each of thousands of levels, all set in the frame that reads
// the player's row: finding each entry must not walk all those set before it. Thirty-two thousand scores set and raised
// at once take some twice the time on a core that thirty-two times a thousand do, as the larger outgrow the caches; had
// each to walk those before it, thirty-two times. Both do the same number of steps, each for milliseconds, so that
// neither the clock's grain nor a busy machine moves the ratio far.
TEST(LevelScoresModel, ThousandsOfScoresAreSetAndFoundWithoutWalkingTheOthers) {
    const auto fastestOf = [](int levels, int times) {
        double fastest = std::numeric_limits<double>::max();
        for (int round = 0; round < 3; ++round) {
            const double began = threadCpuSeconds();
            for (int time = 0; time < times; ++time) {
                LevelScores scores;
                for (int level = 1; level <= levels; ++level) scores.set("42", level, level);
                for (int level = 1; level <= levels; ++level) scores.raise("42", level, level + 1);
            }
            fastest = std::min(fastest, threadCpuSeconds() - began);
        }
        return fastest;
    };
    const double apart = fastestOf(1'000, 32), together = fastestOf(32'000, 1);
    EXPECT_LT(together / apart, 8) << "each of them walked the entries before it: " << apart << " s and " << together
                                   << " s";

    LevelScores scores;
    for (int level = 1; level <= 100; ++level) scores.set("42", level, level);
    scores.raise(std::string(guestId), 7, 1'000'000);
    scores.adoptGuest("42", true);
    scores.remove("42", 8);
    EXPECT_EQ(scores.size(), size_t(99));
    EXPECT_EQ(scores.find("42", 7)->score, 1'000'000);
    EXPECT_EQ(scores.find("42", 8), nullptr);
    EXPECT_EQ(scores.find("42", 100)->score, 100) << "found where it stands after the removal";
}

}  // namespace
}  // namespace puffmere
