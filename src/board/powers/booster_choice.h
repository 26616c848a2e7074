// What the player brings into a level. The booster screen fills it anew for every attempt, also for a level
// tournament's levels; the level only reads it.
#pragma once

#include <optional>
#include <vector>

#include "core/powers.h"
#include "engine/core/run_state.h"

namespace puffmere {

struct BoosterChoice {
    std::vector<GameRewardType> powerDataToSend;
    std::optional<GameRewardType> freePower;  // earned with a video
    // The rewards of the trophy streak, one entry for each unit.
    std::vector<GameRewardType> trophyPowerDataToSend;
};

inline BoosterChoice chosenBoosters;
inline const engine::StartsOver boosterChoicesStartOver{[] { chosenBoosters = {}; }};

// One booster's row on those screens.
struct powerDetails {
    GameRewardType powerId = GameRewardType::Movesplus;
    int powerStatus = 1;
    int powerCount = 0;  // follows the picking and unpicking
    int powerValue = 0;  // the price in coins
    bool isSelected = false;
    int originalCount = 0;  // 0: picking it buys it
};

}  // namespace puffmere
