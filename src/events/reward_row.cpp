#include "events/reward_row.h"

#include "engine/render/image.h"
#include "locale/locale_text.h"

namespace puffmere {
namespace {

constexpr float itemPitch = 130;

}  // namespace

void showRewardKind(Object& item, GameRewardType type) {
    item.get<Image>("Icon").setSprite(rewardSprite(type));
    item.child("Amount").hide();
}

void showReward(Object& item, const RewardDetails& reward) {
    showRewardKind(item, reward.Id);
    auto& amount = item.get<LocaleText>("Amount");
    amount.object().show();
    if (reward.Id == GameRewardType::InfiniteLife)
        amount.SetLocaleFormattedTextID("txt_2Hourstext", placeholder, std::to_string(reward.Value));
    else
        amount.SetLocaleString(std::to_string(reward.Value));
}

void showRewards(Object& row, const RewardList& rewards) {
    row.destroyChildren();
    if (rewards.empty()) return;
    const auto count = static_cast<float>(rewards.size());
    const float pitch = std::min(itemPitch, row.rect().size().x / count);
    float x = -pitch * (count - 1) / 2;
    for (const RewardDetails& reward : rewards) {
        Object& item = instantiate("Rewards/Item", row);
        item.name = rewardName(reward.Id);
        item.position.x = std::exchange(x, x + pitch);
        item.scale = Vec2(std::min(1.f, pitch / item.size.x));
        showReward(item, reward);
    }
}

}  // namespace puffmere
