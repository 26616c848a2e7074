/*
 * Opens the toolbar's two shops and tells each what to offer, and defines the components that show
 * a shop's picture and describe its packs. When a shop does not open, the call ends without an
 * effect.
 */
#include "board/powers/shop_roles.h"

#include "core/touch_gate.h"
#include "engine/render/image.h"

namespace puffmere {

namespace {

class SetPowerSpriteRuntime : public Component {
    // The shop learns its power only after it has been created.
    void onEnable() override {
        afterReal(0, [this] { SetImage(); });
    }

    void SetImage() {
        const PowerShop* shop = object().inParents<PowerShop>();
        // With no shop above it, or no sprite named, the image keeps what its template gave it.
        if (shop && !shop->CurrentSprite.empty()) get<Image>().setSprite(shop->CurrentSprite);
    }
};
REGISTER_COMPONENT(SetPowerSpriteRuntime);

}  // namespace

REGISTER_COMPONENT(PowerDetail);

void PowerDetail::configure(const Markup& markup) {
    markup.read("PowerCount", PowerCount);
    markup.read("PowerPrice", PowerPrice);
}

void showShop(GameRewardType powerId) {
    if (const Ref<PowerShop> shop = windows().open<PowerShop>("Prefabs/Popups/PowerPurchase")) shop->offer(powerId);
}

void CallDragonShop(bool isFromHelp) {
    if (!touchGate().isTouchAvailable()) return;
    const Ref<DragonShop> shop = windows().open<DragonShop>(dragonShopTemplate);
    if (!shop) return;
    // Closed only once the shop exists, since it is the shop that opens the gate again.
    touchGate().DisableTouch();
    shop->offer(isFromHelp);
}

}  // namespace puffmere
