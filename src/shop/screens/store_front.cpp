#include "shop/screens/store_front.h"

#include "core/messages.h"
#include "core/window_transition.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "save/game_data_manager.h"
#include "save/player_counters.h"
#include "shop/store/in_app_data_manager.h"

namespace puffmere {
namespace {

struct PartyProduct {
    std::string_view container;
    std::string_view sku;
    GameField owned;
};

constexpr PartyProduct partyProducts[] = {
    {"Container_1", products::doubleBalloon, GameField::DoubleBalloonsInApp},
    {"Container_2", products::extraTime, GameField::ExtraTimeInApp},
};

constexpr std::string_view loadingBar = "loadingBar";

Object& buyButtonOf(const Object& row) { return row.all<Button>().at(0)->object(); }

}  // namespace

REGISTER_COMPONENT(StoreSKU);

void UpdateStatus(const Panel& shop) {
    for (const PartyProduct& product : partyProducts) {
        if (!gameData().game.isSet(product.owned)) continue;
        const Object& container = shop.part(product.container);
        container.child("disabled_BG").show();
        shop.get<WindowTransition>().RemoveBtnFromHighlightbuttons(buyButtonOf(container));
    }
}

bool requireConnection() {
    if (isInternetAvailable()) return true;
    touchGate().DisableTouchForDelay();
    showNoConnection();
    return false;
}

void openStoreFront(Panel& shop) {
    PlayerCounters::UpdateShopOpenCount();
    shop.listenWhileLive(InAppDataManager::OnPurchaseCompleted, [](const std::string&, bool succeeded) {
        if (!succeeded) ShowInappFailer();
    });
}

void stockRow(Panel& shop, Object& row, const SkuData* product) {
    if (!product) return row.hide();
    auto& label = row.get<StoreSKU>();
    label.sku = product->sku;
    label.isConsumable = product->isconsumable;

    Object& button = buyButtonOf(row);
    button.get<Text>("txt-price").setText(product->price);
    const auto OnPurchase = [&label] {
        if (requireConnection()) InAppDataManager::Instance().PurchaseProduct(label.sku);
    };
    shop.listen(button.get<Button>().clicked,
                [&shop, &button, OnPurchase] { press(shop, button, OnPurchase, storePress); });
}

void stockPartyProducts(Panel& shop) {
    for (const PartyProduct& product : partyProducts)
        stockRow(shop, shop.part(product.container), InAppDataManager::Instance().GetSkuDataForKey(product.sku));
    UpdateStatus(shop);
    shop.listen(InAppDataManager::OnPurchaseCompleted, [&shop](const std::string&, bool) { UpdateStatus(shop); });
}

void StartLoadingBar(Panel& shop, bool locksTouch) {
    if (locksTouch) touchGate().DisableTouch();
    if (!shop.object().find(loadingBar)) instantiate("Kit/Spinner", shop.object()).name = loadingBar;
    shop.object().child(loadingBar).show();
}

void StoploadingBar(const Panel& shop) {
    if (const Ref<Object> bar = shop.object().find(loadingBar)) bar->hide();
}

}  // namespace puffmere
