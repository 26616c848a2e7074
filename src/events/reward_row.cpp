/*
 * Fills popup items with a reward's picture and amount. A row is emptied first, then each new item
 * passes through the same steps as a single reward: picture set, amount hidden, amount shown again
 * with its text.
 */
#include "events/reward_row.h"

#include "engine/render/image.h"
#include "locale/locale_text.h"

namespace puffmere {

void showRewardKind(Object& item, GameRewardType type) {
    item.get<Image>("Icon").setSprite(rewardSprite(type));
    item.child("Amount").hide();
}

void showReward(Object& item, const RewardDetails& reward) {
    showRewardKind(item, reward.Id);
    auto& amount = item.get<LocaleText>("Amount");
    // Undoes the hiding in showRewardKind, which has just run on the same child.
    amount.object().show();
    if (reward.Id == GameRewardType::InfiniteLife)
        amount.SetLocaleFormattedTextID("txt_2Hourstext", placeholder, std::to_string(reward.Value));
    else
        amount.SetLocaleString(std::to_string(reward.Value));
}

void showRewards(Object& row, const RewardList& rewards) {
    row.destroyChildren();
    for (const RewardDetails& reward : rewards) {
        Object& item = instantiate("Rewards/Item", row);
        item.name = rewardName(reward.Id);
        showReward(item, reward);
    }
}

}  // namespace puffmere
