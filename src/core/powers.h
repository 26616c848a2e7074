// The kinds of reward, whose first eleven values are also the ids of the player's powers, and the table of powers.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace puffmere {

// Saved files and reward texts carry these numbers and names.
enum class GameRewardType {
    Wrap = 1,
    Swap = 2,
    Trigger = 3,
    Scissor = 4,
    Dartpower = 5,
    Pluspower = 6,
    Movesplus = 7,
    Bombstripe = 8,
    OnFire = 9,
    Dartboost = 10,
    Plusbomb = 11,
    InfiniteLife = 12,
    Coin = 13,
};

struct PowerInfo {
    GameRewardType type;
    std::string_view name;
    // Chosen before a level; the others are fired from its toolbar.
    bool isBooster = false;
    // Set for the powers whose lock follows the player's progress when that is restored.
    std::optional<int> unlockedAboveLevel = std::nullopt;
    // The preference that remembers how many a new player was given, if one does.
    std::string_view defaultCountKey = {};

    constexpr int id() const { return static_cast<int>(type); }
};

inline constexpr std::array<PowerInfo, 11> powerTable{{
    {GameRewardType::Wrap, "Wrap", false, 24, "DefaultWrapCount"},
    {GameRewardType::Swap, "Swap", false, 13, "DefaultSwapCount"},
    {GameRewardType::Trigger, "Trigger", false, std::nullopt, "DefaultTriggerCount"},
    {GameRewardType::Scissor, "Scissor", false, 7, "DefaultScissorCount"},
    {GameRewardType::Dartpower, "Dartpower", false, 50, "DefaultDartCount"},
    {GameRewardType::Pluspower, "Pluspower", false, 20},
    {GameRewardType::Movesplus, "Movesplus", true},
    {GameRewardType::Bombstripe, "Bombstripe", true},
    {GameRewardType::OnFire, "OnFire", true},
    {GameRewardType::Dartboost, "Dartboost", true},
    {GameRewardType::Plusbomb, "Plusbomb", true},
}};

constexpr std::optional<GameRewardType> powerWithId(int id) {
    if (id < powerTable.front().id() || id > powerTable.back().id()) return std::nullopt;
    return static_cast<GameRewardType>(id);
}

constexpr bool isPower(GameRewardType type) { return powerWithId(static_cast<int>(type)).has_value(); }

// The power's place in the table and in arrays that run parallel to it.
constexpr size_t powerIndex(GameRewardType power) { return static_cast<size_t>(power) - 1; }

// Throws for a reward that is no power.
constexpr const PowerInfo& powerInfo(GameRewardType power) { return powerTable.at(powerIndex(power)); }

constexpr std::string_view rewardName(GameRewardType type) {
    if (type == GameRewardType::InfiniteLife) return "InfiniteLife";
    return type == GameRewardType::Coin ? "Coin" : powerInfo(type).name;
}

constexpr std::optional<GameRewardType> rewardNamed(std::string_view name) {
    for (int id = 1; id <= static_cast<int>(GameRewardType::Coin); ++id) {
        if (rewardName(static_cast<GameRewardType>(id)) == name) return static_cast<GameRewardType>(id);
    }
    return std::nullopt;
}

}  // namespace puffmere
