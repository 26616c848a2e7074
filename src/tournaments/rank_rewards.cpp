/*
 * Holds what each league pays for ranks 1 to 10 and finds the row of a rank; the tables are
 * constant and shared by all callers.
 */
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

using R = TournamentRewardDetails;

// Powers 1 to 11, hours of infinite lives (20) and the trophy that is only shown (99).
const std::vector<R> blastRewards{
    {1, {{20, 3}, {1, 3}, {4, 3}, {6, 3}, {99, 1}}},
    {2, {{20, 2}, {1, 2}, {4, 2}, {6, 2}, {99, 1}}},
    {3, {{20, 1}, {1, 2}, {6, 2}, {99, 1}}},
    {4, {{1, 2}, {4, 1}, {8, 1}}},
    {5, {{1, 1}, {4, 1}, {8, 1}}},
    {6, {{2, 1}, {8, 1}}},
    {7, {{2, 1}, {10, 1}}},
    {8, {{3, 1}, {10, 1}}},
    {9, {{3, 1}}},
    {10, {{5, 1}}},
};

// The pairs read as in the table above: rank 4 gives {20, 1}, one hour of infinite lives, and one
// each of powers 7 and 11.
const std::vector<R> starRewards{
    {1, {{20, 4}, {7, 3}, {9, 2}, {11, 2}, {99, 1}}},
    {2, {{20, 3}, {7, 2}, {9, 1}, {11, 1}, {99, 1}}},
    {3, {{20, 2}, {7, 2}, {11, 1}, {99, 1}}},
    {4, {{20, 1}, {7, 1}, {11, 1}}},
    {5, {{7, 1}, {11, 1}}},
    {6, {{7, 1}, {9, 1}}},
    {7, {{9, 1}, {2, 1}}},
    {8, {{10, 1}, {2, 1}}},
    {9, {{10, 1}}},
    {10, {{8, 1}}},
};

}  // namespace

std::span<const TournamentRewardDetails> rankRewards(League league) {
    return league == League::Blast ? blastRewards : starRewards;
}

// The pointer leads into the constant table and is not to be freed. Ranks without a row, such as
// 11 or the -1 of a reset tournament, give nullptr.
const TournamentRewardDetails* rewardOfRank(League league, int rank) {
    const std::span<const TournamentRewardDetails> table = rankRewards(league);
    const auto row = std::ranges::find(table, rank, &TournamentRewardDetails::Rank);
    return row == table.end() ? nullptr : &*row;
}

}  // namespace puffmere
