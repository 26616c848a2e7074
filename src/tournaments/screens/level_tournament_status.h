// The popup that tells how a level tournament stands: at its start, when its rewards are asked for, and when its
// last level is won. The template says which, so that the completion is known before the popup opens.
#pragma once

#include "app/core/popup.h"
#include "events/reward.h"

namespace puffmere {

class LevelTournament_Status : public Popup {
public:
    bool IsCompletePopup = false;
    bool IsRewardsDisplayPopup = false;

    // Enters the tournament's own map.
    void StartTournament();

private:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void onStart() override;
    void onDisable() override;

    RewardList rewards_;
    bool entered_ = false;
};

}  // namespace puffmere
