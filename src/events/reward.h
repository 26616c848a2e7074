// Rewards as cloud tables, remote settings and preferences spell them, and the granting of them. "Coin_10" is one
// reward; commas join those of a list, semicolons the lists of several boxes or ranks.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/powers.h"

namespace puffmere {

struct RewardDetails {
    GameRewardType Id = GameRewardType::Coin;
    // Hours, for infinite lives.
    int Value = 1;

    bool operator==(const RewardDetails&) const = default;
};
using RewardList = std::vector<RewardDetails>;

// A count that is no number is 1. An unknown kind, a missing "_" or a count below 1 spoils the whole text.
std::optional<RewardDetails> parseReward(std::string_view text);
std::optional<RewardList> GetRewardsList(std::string_view text);
std::optional<std::vector<RewardList>> parseRewardLists(std::string_view text);

// Grants and saves, all or nothing. Whatever marks them as claimed should be set just before, to be saved with them.
void grantRewards(const RewardList& rewards, bool isHalfLife = false);

std::string rewardSprite(GameRewardType type);

}  // namespace puffmere
