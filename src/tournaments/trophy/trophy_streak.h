// The trophy tournament's streak: how many new levels in a row the player has won, and the trophy that it gives.
#pragma once

#include <optional>
#include <string_view>

namespace puffmere {

// Stored as "count_last", such as "3_57".
struct Streak {
    int count = 0;
    int last = 0;
};
// None without a "_"; a part that is no number reads as 0.
std::optional<Streak> readStreak(std::string_view text);

inline constexpr int longestStreak = 5;

// 0 for none, 1 bronze (1 or 2 wins), 2 silver (3 or 4), 3 gold (5).
constexpr int trophyOf(int count) { return count < 1 ? 0 : count < 3 ? 1 : count < 5 ? 2 : 3; }

// Whether the level being played can lengthen or break the streak.
bool countsForTrophy();

// Call it before the win is saved, while the newest level is still the last unlocked one.
void SetTrophyLevelSatus(int levelNo);
// The level was lost or given up.
void ResetTrophyLevelSatus(int levelNo);
void Reset_Trophy_Userproperty_Count();
// At launch: a newest level that was started and never finished breaks the streak.
void ForgetUnfinishedTrophyLevel();

}  // namespace puffmere
