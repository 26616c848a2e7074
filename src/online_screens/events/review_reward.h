// The gift that goes with each of the store's two reviews. It opens over a level as that starts, when
// reviews().IsReviewRewardPopupAvailable says so, and the game counts as paused meanwhile.
#pragma once

#include "core/popup.h"
#include "events/reward.h"
#include "services/review.h"

namespace puffmere {

class InGameReviewRewards : public Popup {
public:
    static constexpr std::string_view templatePath = "Prefabs/UIScreeens/InGameReviewRewards";

private:
    void onCreate() override;
    void onDestroy() override;
    void OnClaim();
    Routine StartAnimation(RewardList rewards);

    std::optional<Review> review_;
};

}  // namespace puffmere
