// What the toolbar needs of the two shops that it opens, which stand above the board.
#pragma once

#include <string>

#include "core/popup.h"
#include "core/powers.h"

namespace puffmere {

// The script of "Prefabs/Popups/PowerPurchase". After a purchase it calls powerBar().UpdatePowerCount().
// An Image with <SetPowerSpriteRuntime/> anywhere in it shows the power on sale.
class PowerShop : public Popup {
public:
    // Called once, right after it has been opened.
    virtual void offer(GameRewardType powerId) = 0;

    std::string CurrentSprite;
};

// One of its packs: <PowerDetail PowerCount="3" PowerPrice="50"/>.
class PowerDetail : public Component {
public:
    int PowerCount = 0;
    int PowerPrice = 0;

protected:
    void configure(const Markup& markup) override;
};

// The script of "Prefabs/Popups/ShopScreen_gameplay". It must open the touch gate again when it is ready, and fills
// the bar through dragonBar().barFillCall().
class DragonShop : public Popup {
public:
    // Called once, right after it has been opened.
    virtual void offer(bool isFromHelp) = 0;
    // In its tutorial form, the one button that works.
    virtual Ref<Object> freeFillButton() const = 0;
};

inline constexpr std::string_view dragonShopTemplate = "Prefabs/Popups/ShopScreen_gameplay";

void showShop(GameRewardType powerId);
void CallDragonShop(bool isFromHelp);

}  // namespace puffmere
