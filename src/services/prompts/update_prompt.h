// The popup that sends the player to the store for a newer version. A forced one cannot be left.
#pragma once

#include "core/popup.h"

namespace puffmere {

class GameUpdateScreen : public Popup {
public:
    static constexpr std::string_view templatePath = "Prefabs/Popups/p_UpdateAvailable";

    // The store has a newer version, and the remote settings, which shape the prompt, are in.
    static bool isDue();

    bool ignoresBack() const override { return isForceUpdate; }

private:
    void onCreate() override;
    void OnButtonClick();

    bool isForceUpdate = false;
};

}  // namespace puffmere
