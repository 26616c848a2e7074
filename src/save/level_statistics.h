// What the player spends and receives around the level last chosen, counted on that level's record and saved at once.
// Nothing is counted while the special episode is open or a level tournament is played.
#pragma once

#include "engine/core/event.h"

namespace puffmere {

class LevelProgress;
struct LevelData;

class LevelStatistics {
public:
    explicit LevelStatistics(LevelProgress& levels) : levels_(levels) {}

    // Raised for every free power, counted or not; a level that is open then offers no further video.
    static inline engine::Event<> OnFreePower;

    // Spending makes the level's record if there is none.
    void UpdateTotalSpentCoinsInLevel(int coins);
    void UpdateBoostPowerUsedInLevel(int count);
    void UpdateInGamePowerInLevel(int count);

    // These are dropped then.
    void UpdateFreeRescueInLevel();
    void UpdateFreePowerInLevel(int count, bool doUpdateAdCount);
    void UpdateTotalAdSeenInLevel();
    void UpdateFreeCoinsInLevel(int count);
    void UpdateLifeCoinSpentInLevel(int count);

    int GetTotalAdSeen() const;

private:
    struct Increase {
        int LevelData::* counter;
        int amount;
    };
    enum class IfMissing { Create, Drop };

    void add(IfMissing ifMissing, std::initializer_list<Increase> increases);

    LevelProgress& levels_;
};

}  // namespace puffmere
