// What the popups of offers and of the seasonal event are told as they open. PENDING(events): none has a template.
#pragma once

#include "app/core/popup.h"

namespace puffmere {

struct OfferScreen : Popup {
    std::string lastScreen;
    bool isPopupClicked = false;
};

struct PreviousOfferScreen : Popup {
    bool isPopupClicked = false;
};

// The gifts of the special episode's levels 10, 20 and 30.
enum class ThemeReward { First, Second, Third };

// Shows what a gift holds.
struct ChristmasRewardClicked : Popup {
    ThemeReward reward = ThemeReward::First;
};

// Grants it.
struct s_ChristmasRewardPopup : Popup {
    ThemeReward reward = ThemeReward::First;
};

}  // namespace puffmere
