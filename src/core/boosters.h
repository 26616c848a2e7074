// The level at which each booster joins the choice before a level.
#pragma once

#include <array>

#include "core/powers.h"

namespace puffmere {

struct BoosterInfo {
    GameRewardType id;
    int unlockLevel;
};

// In the order in which they unlock.
inline constexpr std::array<BoosterInfo, 5> boosterTable{{
    {GameRewardType::Bombstripe, 6},
    {GameRewardType::OnFire, 11},
    {GameRewardType::Movesplus, 18},
    {GameRewardType::Plusbomb, 30},
    {GameRewardType::Dartboost, 47},
}};

}  // namespace puffmere
