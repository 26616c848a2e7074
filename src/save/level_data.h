// One level's saved progress and statistics, on any track; also the record of the cloud table "pf_leveldata".
#pragma once

#include <algorithm>
#include <string>

namespace puffmere {

struct LevelData {
    int LevelNo = 0;
    // The best result so far; a score of 0 means not won yet.
    int LevelScore = 0;
    int LevelStar = 0;
    // 1 once unlocked.
    int Status = 0;
    // Failed attempts.
    int LevelRetry = 0;
    // "Default" on the normal track, otherwise the theme's or the tournament's name.
    std::string Category;

    // Only the normal track saves these.
    std::string LevelType = "NA";
    int RemainingMoves = 0;
    std::string RemainingObjectives = "NA";
    int TotalBoostPowerUsed = 0;
    int TotalInGamePowerUsed = 0;
    int TotalSpentCoins = 0;
    int TotalRescueCount = 0;
    int TotalMultiRescueCount = 0;
    int FreeCoins = 0;
    int FreePowers = 0;
    int FreeRescue = 0;
    int TotalAdSeen = 0;
    int LifeCoinSpent = 0;
    // 1 when the score and stars were made up for a level that the player passed without a result on either side (a
    // new device or another account standing further on, a progress file rebuilt): the level shows won, but the score
    // is none the player made, so it never goes to the cloud or a leaderboard, and the player's first own result of
    // the level takes its place, whatever it is.
    int Substitute = 0;

    // Only records on their way to the cloud have these.
    std::string Unique_Id;
    std::string FB_Id;
    std::string StartTime = "NA";
    std::string CompTime = "NA";
    std::string UpdatedDate;
    std::string UpdatedDateTime;

    // A result counts for what it improves: the score and the stars each keep their best, on every track.
    void keepBest(int score, int stars) {
        if (Substitute && score > 0) {
            LevelScore = score;
            LevelStar = stars;
            Substitute = 0;
            return;
        }
        LevelScore = std::max(LevelScore, score);
        LevelStar = std::max(LevelStar, stars);
    }

    // Whether the player has won the level themselves: a made-up result stands for a level passed on the map, so the
    // player's first own win of it is still their first win.
    bool wonByPlayer() const { return LevelScore > 0 && !Substitute; }

    bool operator==(const LevelData&) const = default;
};

}  // namespace puffmere
