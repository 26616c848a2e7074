// Rewards as a popup shows them: each a picture over its amount, made from the template "Rewards/Item".
#pragma once

#include "events/reward.h"
#include "prelude/prelude.h"

namespace puffmere {

// Sets an item's picture and hides its amount.
void showRewardKind(Object& item, GameRewardType type);
void showReward(Object& item, const RewardDetails& reward);

// Fills the row with one item for each reward, named after its kind, in their order; the row's template spreads them
// over its rectangle (`<Spread pitch="130"/>`).
void showRewards(Object& row, const RewardList& rewards);

}  // namespace puffmere
