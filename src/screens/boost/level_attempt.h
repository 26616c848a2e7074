// What is remembered of a player's way into a level, for the booster help, the statistics and the trophy streak.
#pragma once

namespace puffmere {

// Made as the booster screen opens. Most of it concerns only the newest level of the normal track.
class LevelAttempt {
public:
    LevelAttempt();

    // The newest level has been lost ten, twenty, thirty times, and never tried with a booster.
    bool isStuckWithoutBoosters() const;

    // The level is about to open, with that many boosters.
    void begin(int boosters) const;

private:
    int retries_ = 0;
    bool triedBoosters_ = false;
    bool ResetLevelPlayTime = false;
};

// Takes the life that one play costs, unless lives are infinite or none is left.
void payForPlay();

}  // namespace puffmere
