/*
 * Checks that a slot's rows are ranked from the highest score down, whatever order they come in,
 * and that a player's rank is found by id in the result.
 */
#include "tournaments/ranking.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

std::vector<int> ranks(const std::vector<RankedEntry>& ranked) {
    std::vector<int> result;
    for (const RankedEntry& r : ranked) result.push_back(r.rank);
    return result;
}

TEST(SlotRanking, EqualScoresShareARankAndTheNextTakesItsPosition) {
    const std::vector<TournamentPlayersDetails> slot{{"d", 30, ""}, {"b", 40, ""}, {"a", 50, ""}, {"c", 40, ""}};
    const auto ranked = rankSlot(slot);
    EXPECT_THAT(ranks(ranked), ElementsAre(1, 2, 2, 4));
    // Equal scores keep the order in which they came.
    EXPECT_EQ(ranked[1].entry.Unique_Id, "b");
    EXPECT_EQ(ranked[2].entry.Unique_Id, "c");
    EXPECT_EQ(rankOf(ranked, "c"), 2);
    EXPECT_EQ(rankOf(ranked, "d"), 4);
    // An id that is not in the list gets no rank at all, not a last place.
    EXPECT_EQ(rankOf(ranked, "nobody"), std::nullopt);
}

TEST(SlotRanking, ARaisedScoreRanksByItsNewPlace) {
    std::vector<TournamentPlayersDetails> slot{{"a", 50, ""}, {"b", 40, ""}, {"me", 10, ""}};
    // 45 falls between 50 and 40, so the last row ranks second.
    slot[2].Score = 45;
    EXPECT_EQ(rankOf(rankSlot(slot), "me"), 2);
}

TEST(SlotRanking, TiesCanPutMoreThanTenInTheTopTen) {
    std::vector<TournamentPlayersDetails> slot;
    // Scores 100 down to 92 take ranks 1 to 9; the last three rows have 10 points each and share
    // rank 10.
    for (int i = 0; i < 12; ++i) slot.push_back({std::to_string(i), i < 9 ? 100 - i : 10, ""});
    const auto ranked = rankSlot(slot);
    EXPECT_EQ(ranked.back().rank, 10);
    EXPECT_EQ(std::ranges::count_if(ranked, [](const RankedEntry& r) { return r.rank <= 10; }), 12);
}

}  // namespace
}  // namespace puffmere
