/*
 * Shows the local store's question and sends the player's answer back. The buttons and the back
 * key only call approve or cancel on the store; the sheet is replaced or removed when sheetChanged
 * next reports. presentLocalStore ties the two together.
 */
#include "shop/store/store_sheet.h"

#include "core/back_routing.h"
#include "core/panel.h"
#include "engine/input/input.h"
#include "engine/render/image.h"
#include "locale/locale_manager.h"
#include "platform/local_store.h"
#include "prelude/parse.h"
#include "shop/store/in_app_data_manager.h"

namespace puffmere {
namespace {

// Products with a picture and name of their own; others are described from the catalogue.
struct Feature {
    std::string_view sku;
    std::string_view sprite;
    std::string_view name;
};

constexpr Feature features[] = {
    {products::removeAds, "shop-no-ads", "txt_removeAds"},
    {products::doubleBalloon, "shop-double-balloons", "txt_doubleBalloons"},
    {products::extraTime, "shop-extra-time", "txt_extraTime"},
};

// It stands outside the game, like a phone's own dialog: over everything, and heedless of the touch gate.
class StoreSheet : public Panel {
public:
    void show(const StoreProduct& product) const {
        setString("txt-price", product.localizedPrice);
        // The feature table is tried first, then the catalogue. A product found in neither sets
        // only the price, and leaves the template's picture and name as they are.
        if (const auto* feature = std::ranges::find(features, product.id, &Feature::sku);
            feature != std::end(features)) {
            part<Image>("Picture").setSprite(feature->sprite);
            setText("txt-product", feature->name);
        } else if (const SkuData* entry = InAppDataManager::Instance().GetSkuDataForKey(product.id)) {
            // More than one reward makes it a bundle; otherwise it is named as coins. Both
            // wordings get the coin figure from rewardtext.
            setCounted("txt-product", entry->purchaserewardsdata.size() > 1 ? "txt_storeBundle" : "txt_storeCoins",
                       TryParseInt(entry->rewardtext));
        }
    }

private:
    void onCreate() override {
        onClick("btn-store-buy", [] { answer(&LocalStore::approve); });
        onClick("btn-store-cancel", [] { answer(&LocalStore::cancel); });
        // The game's own handling of the key comes first, and must leave the popup beneath alone.
        listenWhileLive(OnDeviceBackPressed, [] { touchGate().DisableTouchForDelay(); });
        listenWhileLive(Input::keyPressed, [](Key key) {
            if (key == Key::Back) StorePort::local().cancel();
        });
    }

    // Taking the choice as a member pointer gives both buttons the same touch effect before the
    // store is called.
    static void answer(void (LocalStore::*choice)()) {
        AddButtonTouchEffect(nullptr);
        (StorePort::local().*choice)();
    }
};
REGISTER_COMPONENT(StoreSheet);

}  // namespace

void presentLocalStore(Component& owner) {
    // The lambda is mutable because it keeps the open sheet from one report to the next.
    owner.listen(StorePort::local().sheetChanged, [sheet = Ref<Object>()](const StoreProduct* product) mutable {
        if (sheet) {
            sheet->hide();
            sheet->destroy();
        }
        // A null product only closes the sheet.
        if (!product) return;
        sheet = instantiate("Shop/StoreSheet", controller().UICanvas);
        sheet->get<StoreSheet>().show(*product);
    });
}

}  // namespace puffmere
