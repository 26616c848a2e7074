// The popup that tells how a level tournament stands: at its start, when its rewards are asked for, and when its
// last level is won. The template says which, so that the completion is known before the popup opens.
#pragma once

#include "core/popup.h"
#include "events/reward.h"
#include "save/tournament_types.h"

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

    // The completion's flights, from the reward's item in the row.
    Routine StartCoinAnimation(Ref<Object> item, int totalCoins, int coinsToAdd);
    Routine StartLifeAnimation(Ref<Object> item);
    void sparkleAt(const Object& where);
    void offerShare();

    RewardList rewards_;
    TournamentTypes CurrentActiveType = TournamentTypes::None;
    bool entered_ = false;
};

}  // namespace puffmere
