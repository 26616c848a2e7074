/*
 * Pauses the game while the review gift is open and grants the gift at most once per review.
 * Creation looks up which review is due for the session's level, and claiming reads that review's
 * rewards from the remote config, grants them and plays the opening animation. Destruction resumes
 * the game and starts the level's hint, whichever button closed the popup.
 */
#include "online_screens/events/review_reward.h"

#include "core/constants.h"
#include "core/lists.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "engine/audio/audio.h"
#include "engine/render/animator.h"
#include "events/reward_row.h"
#include "services/remote_config.h"

namespace puffmere {
namespace {

// Only what can be used in the level that is waiting.
constexpr std::array grantedKinds{GameRewardType::Coin,    GameRewardType::Wrap,      GameRewardType::Swap,
                                  GameRewardType::Scissor, GameRewardType::Dartpower, GameRewardType::Pluspower};

constexpr float rewardsHeight = 190;
constexpr float rewardsScale = 1.3f;

RewardList rewardsOf(Review review) {
    const RemoteConfig& config = remoteConfig();
    const std::string& text = review == Review::First ? config.first_review_reward : config.second_review_reward;
    // Text that yields no list counts as no rewards, which makes OnClaim() just close the popup.
    RewardList rewards = GetRewardsList(text).value_or(RewardList{});
    std::erase_if(rewards, [](const RewardDetails& reward) { return !contains(grantedKinds, reward.Id); });
    return rewards;
}

}  // namespace

REGISTER_COMPONENT(InGameReviewRewards);

void InGameReviewRewards::onCreate() {
    controller().isGamePaused = true;
    review_ = reviews().dueReview(session().LevelNo);
    onPress("btnClaim", [this] { OnClaim(); });
    closeOn("btnGreat");
    closeOn("btn-close");
}

void InGameReviewRewards::onDestroy() {
    controller().isGamePaused = false;
    if (controller().level) controller().level->StartHint();
}

void InGameReviewRewards::OnClaim() {
    const RewardList rewards = review_ ? rewardsOf(*review_) : RewardList{};
    // The order matters: without a due review the list is empty, so the test stops before review_
    // is dereferenced.
    if (rewards.empty() || NativeReview_Manager::rewardClaimed(*review_).get() != 0) return close();
    NativeReview_Manager::rewardClaimed(*review_).set(1);
    grantRewards(rewards);
    if (controller().level) controller().level->UpdatePowerCount();
    start(StartAnimation(rewards));
}

// The list is taken by value because the routine outlives OnClaim(), whose own list is gone once
// the wait below suspends.
Routine InGameReviewRewards::StartAnimation(RewardList rewards) {
    setShown("btnClaim", false);
    part<Animator>("AnimObj").trigger("open");
    co_await seconds(0.3f);

    audio::play("boxOpenSound");
    setText("txtPowerText", "txtEvent_enjoyrewards");
    setShown("btnGreat", true);
    setShown("Rewards", true);
    showRewards(part("Rewards"), rewards);
    // These four are started without waiting for one another, so the box and the rewards move and
    // grow together.
    moveYTo(part("AnimObj"), 0, 0.5f);
    scaleTo(part("AnimObj"), 1.25f, 0.5f);
    moveYTo(part("Rewards"), rewardsHeight, 0.5f);
    scaleTo(part("Rewards"), rewardsScale, 0.5f).ease(Ease::OutBack);
}

}  // namespace puffmere
