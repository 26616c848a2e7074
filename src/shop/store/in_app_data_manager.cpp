#include "shop/store/in_app_data_manager.h"

#include <random>

#include "backend/common_loading.h"
#include "backend/data_base_manager.h"
#include "backend/records/purchase_records.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "engine/storage/safe_file.h"
#include "events/offers.h"
#include "events/personal_offer.h"
#include "platform/kill_point.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "shop/store/purchase_rewards.h"
#include "shop/store/store_purchase_manager.h"
#include "shop/store/store_sheet.h"

namespace puffmere {
namespace {

const StringPref ProductId{"ProductId"};

constexpr float storeStartDelay = 2;
// The store's own sheet is given time to leave.
constexpr float answerDelay = 1;

}  // namespace

void InAppDataManager::onCreate() {
    if (!settleIn()) return;
    GetInAppData();
    InitInAppProducts();
    presentLocalStore(*this);

    listen(StorePurchaseManager::OnSuccess, [this](const Delivery& delivery) { OnSuccess(delivery); });
    listen(StorePurchaseManager::OnFailure, [this](const std::string& sku, PurchaseFailure) { OnFailure(sku); });
    listen(StorePurchaseManager::OnProductRequestSuccess,
           [this](const std::vector<StoreProduct>& listed, bool automated) {
               OnProductRequestSuccess(listed, automated);
           });
    listen(OfferController::OnOfferProductsChanged, [this] { stockOffer(OfferController::Instance().products); });
    // The personal offer chooses by the base prices of what the player has bought; a kind that the list lacks
    // counts for nothing.
    listen(PurchaseRecords::OnPurchaseHistoryForOffer, [this] {
        std::vector<float> prices;
        for (const std::string& kind : PurchaseRecords::Instance().lstUserInAppTypes)
            if (const SkuData* product = GetSkuDataForDescriptions(kind))
                prices.push_back(TryParseFloat(product->baseprice, PurchaseLog::defaultPrice));
        PersonalOfferCloud::Instance().CheckForOffer(prices);
    });
    stockOffer(OfferController::Instance().products);
    afterReal(storeStartDelay, [this] { InitPurchase(); });
}

void InAppDataManager::InitPurchase() {
    if (prefs::GDPRComply.get() != 1) return;
    std::vector<StoreProduct> offered;
    for (const std::string& sku : InAppSKUs) {
        const SkuData& entry = *GetSkuDataForKey(sku);
        offered.push_back({sku, entry.isconsumable, entry.price, entry.currencycode});
    }
    StorePurchaseManager::Instance().Init(std::move(offered));
}

void InAppDataManager::PurchaseProduct(std::string_view sku) {
    logInfo("IADM :: Invoking RequestProductPurchase  {}", sku);
    pId = sku;
    responceState = false;
    ProductId.set(pId);
    EnableCommonLoading();

    if (skipsStore) return OnSuccess({.productId = pId, .transactionId = {}, .receipt = {}});
    if (StorePurchaseManager::Instance().Purchase(pId)) return;
    responceState = true;
    PurchaseFailedCalled(pId);
}

void InAppDataManager::OnSuccess(const Delivery& delivery) {
    const bool awaited = delivery.productId == pId && !std::exchange(responceState, true);
    // The cover may have timed out while the player made up their mind.
    if (awaited) EnableCommonLoading();
    afterReal(answerDelay, [this, delivery, awaited] { PurchaseSuccessFull(delivery, awaited); });
}

void InAppDataManager::OnFailure(const std::string& sku) {
    const bool overtaken = !pId.empty() && sku != pId;
    if (overtaken || std::exchange(responceState, true)) return;
    DisableCommonLoading();
    afterReal(answerDelay, [this, asked = pId] { PurchaseFailedCalled(asked); });
}

void InAppDataManager::PurchaseSuccessFull(const Delivery& delivery, bool awaited) {
    if (awaited) DisableCommonLoading();
    const SkuData* product = GetSkuDataForKey(delivery.productId);
    // It stays unconfirmed, for a version that knows it.
    if (!product) return logWarning("the store has delivered {}, which the catalogue lacks", delivery.productId);

    noteOrder(delivery.receipt);
    if (!UpdateInappInAWS(*product, awaited ? Arrival::Bought : Arrival::Late, delivery.transactionId)) return;
    // The store hears of it only once the grant is on the disk; until then a kill leaves it to deliver the purchase
    // again, which the grant's record of the transaction then confirms.
    engine::afterWrites([transactionId = delivery.transactionId](bool written) {
        if (written && !transactionId.empty()) store().confirm(transactionId);
        killPoint("purchase-confirmed");
    });
}

void InAppDataManager::PurchaseFailedCalled(const std::string& sku) {
    // Another purchase may have begun meanwhile, and needs the cover.
    if (responceState) DisableCommonLoading();
    OrderReceiptId.clear();
    PurchaseToken.clear();
    OnPurchaseCompleted.raise(sku, false);
}

void InAppDataManager::noteOrder(const std::string& receipt) {
    GooglePurchaseReceipt order;
    if (IpAddressManager::Instance().gameUserType == GameUser::Live && !skipsStore)
        order = GetGooglePurchaseData(receipt).value_or(order);
    else
        // The account's id and purchase count are the same on each of its devices; the draw keeps one device's order
        // from being taken for another's, whose coins it would hide.
        order.orderId = fmt::format("{}-{}-{:08x}", DataBaseManager::GetShortUniqueId(),
                                    gameData().purchases.GetTotalPurchase(), std::random_device{}());
    OrderReceiptId = order.orderId;
    PurchaseToken = order.purchaseToken;
}

void InAppDataManager::RestoreInAppData() { StorePurchaseManager::Instance().Restore(); }

void InAppDataManager::OnProductRequestSuccess(const std::vector<StoreProduct>& listed, bool automated) {
    ProductListReceived = 1;
    applyStorePrices(listed);

    bool ownsAny = false;
    for (const StoreProduct& product : listed) {
        if (product.receipt.empty()) continue;
        ownsAny = true;
        restore(product.id);
    }
    if (automated) return;
    ProductId.set("");
    if (ownsAny) ShowMessage("txt_congratulations", "txt_restoreSucess");
}

void InAppDataManager::restore(const std::string& sku) {
    if (sku == products::removeAds) {
        // Its coins come only with the purchase.
        markAnyInAppDone();
        prefs::IfRemovedAds.set(1);
        OnRemoveAdsRestored.raise();
    } else if (sku == products::doubleBalloon || sku == products::extraTime) {
        const GameField owned = sku == products::extraTime ? GameField::ExtraTimeInApp : GameField::DoubleBalloonsInApp;
        const bool known = gameData().game.isSet(owned) && gameData().purchases.contains(sku);
        markAnyInAppDone();
        StartupOfferController::Instance().isStartupOfferAvailable = false;
        // Owned even while the catalogue has forgotten it.
        if (!gameData().game.isSet(owned)) gameData().game.setGameDataField(owned, 1);
        if (const SkuData* product = GetSkuDataForKey(sku); product && !known)
            UpdateInappInAWS(*product, Arrival::Restored);
    }
}

}  // namespace puffmere
