// The five counted powers of the level's toolbar. A power unlocks at the level that core/powers.h gives it.
#pragma once

#include <array>
#include <stdexcept>
#include <string_view>

#include "core/powers.h"

namespace puffmere {

struct ToolbarPower {
    GameRewardType type;
    std::string_view button;
    int tag;              // what OnPowerTap calls it
    int scoreMultiplier;  // from its selection to the end of its move
    // Preferences: its tutorial has taken its one power; its stock has run out at some time.
    std::string_view helpDoneKey;
    std::string_view freeUsedKey;
    std::string_view analyticsName;

    constexpr int unlockLevel() const { return *powerInfo(type).unlockedAboveLevel; }
};

// The hammer's id is called Scissor, and the bomb's Wrap.
inline constexpr std::array<ToolbarPower, 5> toolbarPowers{{
    {GameRewardType::Scissor, "btn9", 9, 1, "scissorPowerHelpDone", "scissorPowerFreeUsed", "scissor"},
    {GameRewardType::Swap, "btn7", 7, 5, "swapPowerHelpDone", "swapPowerFreeUsed", "swap"},
    {GameRewardType::Pluspower, "btn3", 3, 2, "plusPowerHelpDone", "PlusPowerFreeUsed", "plus"},
    {GameRewardType::Wrap, "btn2", 2, 1, "wrapPowerHelpDone", "wrapPowerFreeUsed", "wrap"},
    {GameRewardType::Dartpower, "btn1", 1, 1, "dartHelpDone", "dartPowerFreeUsed", "dart"},
}};

// The toolbar's other two buttons.
inline constexpr int dragonTag = 8;
inline constexpr int comboPowerTag = 10;

constexpr const ToolbarPower& toolbarPower(GameRewardType type) {
    for (const ToolbarPower& power : toolbarPowers) {
        if (power.type == type) return power;
    }
    throw std::out_of_range("that power is not on the toolbar");
}

}  // namespace puffmere
