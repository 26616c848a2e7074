/*
 * Builds the weighted pool of daily prizes, grants a chosen prize and unlocks boosters by level.
 * Two stored flags carry the alternation from one grant to the next: grantDailyPrize turns the
 * coin flag itself, while the lives flag turns only when alternateDailyLives is called.
 */
#include "events/daily/daily_prizes.h"

#include "core/boosters.h"
#include "core/constants.h"
#include "core/profile.h"
#include "engine/storage/preferences.h"
#include "events/daily/daily_reward_manager.h"
#include "events/reward.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace {

const IntPref IsGetCoin{"IsGetCoin"};
const IntPref IsInfiniteLife{"IsInfiniteLife"};

void flip(const IntPref& flag) { flag.set(flag.get() == 1 ? 0 : 1); }

}  // namespace

std::vector<GameRewardType> dailyPrizePool() {
    if (!DailyRewardManager::wasEverCollected()) return {GameRewardType::InfiniteLife};
    // With every power unlocked the pool has 21 entries, one of them Coin.
    std::vector<GameRewardType> pool;
    for (const auto& [type, weight] : dailyPrizes)
        if (!isPower(type) || gameData().game.getPowerStatus(type))
            pool.insert(pool.end(), static_cast<size_t>(weight), type);
    return pool;
}

int nextDailyCoins() { return IsGetCoin.get() == 1 ? fewDailyCoins : manyDailyCoins; }

bool nextDailyLivesAreHalfHour() { return IsInfiniteLife.get() != 1; }

void alternateDailyLives() { flip(IsInfiniteLife); }

void grantDailyPrize(GameRewardType prize) {
    RewardDetails reward{prize, 1};
    if (prize == GameRewardType::Coin) {
        // Read before the flag turns, so the amount granted is the one nextDailyCoins last showed.
        reward.Value = nextDailyCoins();
        flip(IsGetCoin);
    }
    grantRewards({reward}, nextDailyLivesAreHalfHour());
}

void unlockBoostersReached() {
    GameData& game = gameData().game;
    for (const auto& [booster, level] : boosterTable) {
        // For a booster of level 9, having unlocked level 9 isn't enough unless the session is on
        // it; 10 is enough.
        const bool reached = session().LevelNo == level || profile().LastUnlockedLevel > level;
        if (reached && !game.getPowerStatus(booster)) game.setPowerStatus(booster, true);
    }
}

}  // namespace puffmere
