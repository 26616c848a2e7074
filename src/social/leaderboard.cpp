/*
 * Sorts a copy of a level's scores from high to low, takes the player's place from the whole
 * ranking, then builds rows from its first 25 entries only.
 */
#include "social/leaderboard.h"

#include <algorithm>

namespace puffmere {

FriendLeaderboard rankFriends(std::span<const FriendLevelScore> scores, std::string_view meId,
                              const std::function<bool(std::string_view)>& hasRow) {
    std::vector<FriendLevelScore> sorted(scores.begin(), scores.end());
    std::ranges::stable_sort(sorted, std::ranges::greater{}, &FriendLevelScore::score);

    FriendLeaderboard board;
    const auto me = std::ranges::find(sorted, meId, &FriendLevelScore::id);
    if (me != sorted.end()) {
        board.meRank = static_cast<int>(me - sorted.begin()) + 1;
        board.myScore = me->score;
    }
    const size_t kept = std::min(sorted.size(), LeaderboardRowsShown);
    // Entries without a row still use up one of the 25 places, so fewer than 25 rows can result.
    for (const FriendLevelScore& entry : std::span(sorted).first(kept))
        if (hasRow(entry.id)) board.rows.push_back({entry.id, entry.score, static_cast<int>(board.rows.size()) + 1});
    return board;
}

}  // namespace puffmere
