// What the daily reward's balloons can hold, and how much of it is granted.
#pragma once

#include <array>
#include <vector>

#include "core/powers.h"

namespace puffmere {

struct DailyPrize {
    GameRewardType type;
    // Its entries in the pool. A power takes part only once it is unlocked.
    int weight;
};

inline constexpr std::array<DailyPrize, 9> dailyPrizes{{
    {GameRewardType::InfiniteLife, 4},
    {GameRewardType::Scissor, 2},
    {GameRewardType::Swap, 2},
    {GameRewardType::Movesplus, 2},
    {GameRewardType::Wrap, 4},
    {GameRewardType::OnFire, 2},
    {GameRewardType::Pluspower, 2},
    {GameRewardType::Dartpower, 2},
    {GameRewardType::Coin, 1},
}};

// The first prize ever is infinite lives.
std::vector<GameRewardType> dailyPrizePool();

// Coins alternate between 7 and 3 with every grant; lives between half an hour and an hour with every day's prize.
inline constexpr int manyDailyCoins = 7;
inline constexpr int fewDailyCoins = 3;
int nextDailyCoins();
bool nextDailyLivesAreHalfHour();
void alternateDailyLives();

void grantDailyPrize(GameRewardType prize);

// Unlocks each booster whose level the player has passed or is at.
void unlockBoostersReached();

}  // namespace puffmere
