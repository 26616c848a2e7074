// The game's own request for a rating, which sends a happy player to the store.
#pragma once

#include "core/popup.h"

namespace puffmere {

class s_RateUs : public Popup {
public:
    static constexpr std::string_view templatePath = "Prefabs/Popups/p_enjoypopup";

    // Where it was opened from, such as "gamecomplete".
    std::string Location;

private:
    void onCreate() override;
    void onDisable() override;
    void OnRateButtonClick();

    bool ClickedRateus = false;
};

}  // namespace puffmere
