// A level's friends leaderboard as a plain ranking: who is shown, in which order and with which rank, and where
// the player stands.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace puffmere {

struct FriendLevelScore {
    std::string id;
    int score = 0;
};

struct LeaderboardRow {
    std::string id;
    int score = 0;
    // From 1, without gaps: an entry that shows no row takes no rank.
    int rank = 1;
};

struct FriendLeaderboard {
    std::vector<LeaderboardRow> rows;
    // The player's place among every entry, 0 without one; a place of 4 or more is also pinned below the list.
    int meRank = 0;
    int myScore = 0;
    bool pinned() const { return meRank >= 4; }
};

inline constexpr size_t LeaderboardRowsShown = 25;

// `scores` are the level's entries in the order they arrived; `hasRow` tells whether an id has a friend record to
// show (the player's own among them).
FriendLeaderboard rankFriends(std::span<const FriendLevelScore> scores, std::string_view meId,
                              const std::function<bool(std::string_view)>& hasRow);

}  // namespace puffmere
