// The popups of the seasonal episode's gifts: what their openers set before they start.
#pragma once

#include "core/popup.h"

namespace puffmere {

// The gifts of the special episode's levels 10, 20 and 30.
enum class ThemeReward { First, Second, Third };

// Shows what a gift holds. The opener sets the gift.
class ChristmasRewardClicked : public Popup {
public:
    ThemeReward reward = ThemeReward::First;

private:
    void onCreate() override;
    void onStart() override;
    void SetRewards();
};

// Grants it. The opener sets the gift, in the frame it opens.
class s_ChristmasRewardPopup : public Popup {
public:
    ThemeReward reward = ThemeReward::First;

private:
    void onCreate() override;
    void onStart() override;
    void grant();
    void EnablePopupReward();
    void EnablePopup();
    void OnShareClick();
    void SetPostImage();
    void OnShareAnswered(bool shared);

    // The spinner while the share is asked for, at most ten seconds.
    void StartLoadingIndicator();
    void StopLoadingIndicator();

    bool granted_ = false;
    Ref<Object> LoadingBar;
};

}  // namespace puffmere
