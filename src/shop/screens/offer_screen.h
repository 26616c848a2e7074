// The personal offer's screens: what their openers set before they start.
#pragma once

#include "core/popup.h"
#include "events/personal_offer.h"

namespace puffmere {

// The offer's product with its discount, contents and price: the map's popup, and the panel of the shop and of the
// level-failed screen ("OfferScreen-LevelComplete").
class OfferScreen : public Popup {
public:
    // Where it is shown: holds "Shop", "EpisodeScreen", or else it is the level-failed panel. Set before it starts.
    std::string lastScreen;
    // The player opened it with the map's offer button.
    bool isPopupClicked = false;

    // Bought on this screen, for the counters when it goes.
    PurchaseType purchaseType = PurchaseType::None;
    OfferPurchasedFrom offerScreenType = OfferPurchasedFrom::OfferPopup;
    std::string clickedInApp;

    void SetShopData();

private:
    void configure(const Markup& markup) override { markup.read("lastScreen", lastScreen); }
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    void SetOfferScreenType();
    void showBundle(const struct SkuData& product);
    void OnPurchase();
    void OnPurchaseCompletedEvent(const std::string& sku, bool succeeded);
    void OfferController_OnOfferCompleted();

    bool isPopup = false;
    std::string sku_;
};

// The countdown before the offer: its title and the time left.
class PreviousOfferScreen : public Popup {
public:
    bool isPopupClicked = false;

private:
    void onCreate() override;
    void onStart() override;
    void OnClose();
};

}  // namespace puffmere
