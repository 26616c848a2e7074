/*
 * Turns each kind of spending or reward into increases on the record of the session's level. All
 * of them pass through add, which decides whether to count at all, finds or makes the record,
 * raises its counters and saves once. The total of ads seen is not stored but summed from the
 * records on request.
 */
#include "save/level_statistics.h"

#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "engine/core/arithmetic.h"
#include "save/level_progress.h"

namespace puffmere {

void LevelStatistics::UpdateTotalSpentCoinsInLevel(int coins) {
    add(IfMissing::Create, {{&LevelData::TotalSpentCoins, coins}});
}

void LevelStatistics::UpdateBoostPowerUsedInLevel(int count) {
    add(IfMissing::Create, {{&LevelData::TotalBoostPowerUsed, count}});
}

void LevelStatistics::UpdateInGamePowerInLevel(int count) {
    add(IfMissing::Create, {{&LevelData::TotalInGamePowerUsed, count}});
}

void LevelStatistics::UpdateFreeRescueInLevel() {
    add(IfMissing::Drop, {{&LevelData::FreeRescue, 1}, {&LevelData::TotalAdSeen, 1}});
}

void LevelStatistics::UpdateFreePowerInLevel(int count, bool doUpdateAdCount) {
    // Raised before add, which may return without counting anything.
    OnFreePower.raise();
    // An amount of 0 leaves the ad counter as it is.
    add(IfMissing::Drop, {{&LevelData::FreePowers, count}, {&LevelData::TotalAdSeen, doUpdateAdCount ? 1 : 0}});
}

void LevelStatistics::UpdateTotalAdSeenInLevel() { add(IfMissing::Drop, {{&LevelData::TotalAdSeen, 1}}); }

void LevelStatistics::UpdateFreeCoinsInLevel(int count) { add(IfMissing::Drop, {{&LevelData::FreeCoins, count}}); }

void LevelStatistics::UpdateLifeCoinSpentInLevel(int count) {
    add(IfMissing::Drop, {{&LevelData::LifeCoinSpent, count}});
}

int LevelStatistics::GetTotalAdSeen() const {
    if (session().isSpecialEpisodeOpen) return 0;
    int total = 0;
    // Without a category, only the records of the current one are summed.
    for (const LevelData* record : levels_.LevelDetails()) total = saturatingAdd(total, record->TotalAdSeen);
    return total;
}

void LevelStatistics::add(IfMissing ifMissing, std::initializer_list<Increase> increases) {
    // A level tournament's level n is not the map's level n.
    if (session().isSpecialEpisodeOpen || currentLevelTrack() == LevelTrack::Event) return;
    // Saving is turned off here because the Commit below writes the new record together with its
    // counts.
    LevelData* record = ifMissing == IfMissing::Create ? levels_.CreateNode(session().LevelNo, 1, false)
                                                       : levels_.getlevelNode(session().LevelNo);
    // Besides a missing record under Drop, this catches a level number below 1, for which
    // CreateNode makes nothing.
    if (!record) return;
    for (const auto& [counter, amount] : increases) record->*counter = saturatingAdd(record->*counter, amount);
    levels_.Commit();
}

}  // namespace puffmere
