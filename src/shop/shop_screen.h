// The coin shop. When it closes, it reopens the popup that sent the player there.
#pragma once

#include "app/core/popup.h"

namespace puffmere {

class s_ShopScreen : public Popup {
public:
    static constexpr std::string_view templatePath = "Prefabs/Popups/ShopScreen";

    // The name of the popup or button that opened it.
    std::string LastOpenedScreen;

    static void open(std::string opener) {
        if (!hasTemplate(templatePath)) return;  // PENDING(shop)
        if (const auto shop = windows().open<s_ShopScreen>(templatePath)) shop->LastOpenedScreen = std::move(opener);
    }
};

}  // namespace puffmere
