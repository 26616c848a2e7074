/*
 * Reads Google receipts and passes the platform store's results on as events. Until Init has led
 * to a successful start, Purchase refuses and Restore does nothing. The product list is announced
 * after the start and after each successful restore.
 */
#include "shop/store/store_purchase_manager.h"

#include <nlohmann/json.hpp>

namespace puffmere {

std::optional<GooglePurchaseReceipt> GetGooglePurchaseData(std::string_view receipt) {
    using Json = nlohmann::json;
    // The receipt is JSON nested as text: "Payload" is a string to be parsed again, and so is the
    // "json" inside it.
    const auto inner = [](const Json& outer, const char* member) {
        return Json::parse(outer.at(member).get<std::string>());
    };
    // Bad syntax, an absent member and a value of the wrong type all throw this one base
    // exception.
    try {
        const Json purchase = inner(inner(Json::parse(receipt), "Payload"), "json");
        return GooglePurchaseReceipt{purchase.at("orderId"),       purchase.at("packageName"),
                                     purchase.at("productId"),     purchase.at("purchaseTime"),
                                     purchase.at("purchaseState"), purchase.at("purchaseToken")};
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

void StorePurchaseManager::Init(std::vector<StoreProduct> offered) {
    if (std::exchange(started_, true)) return;
    // The listeners are in place before the store starts, so deliveries made during the start are
    // passed on.
    listen(store().delivered, [](const Delivery& delivery) { OnSuccess.raise(delivery); });
    listen(store().failed, [](const std::string& id, PurchaseFailure reason) { OnFailure.raise(id, reason); });
    store().initialise(std::move(offered), [self = Ref(this)](bool succeeded) {
        if (!self) return;
        if (!succeeded) return logWarning("the store could not be started");
        // Set before the events, so that a handler can already buy.
        self->initialized_ = true;
        OnInitialized.raise(true);
        announceProducts(true);
    });
}

bool StorePurchaseManager::Purchase(const std::string& productId) const {
    const auto forSale = [&](const StoreProduct& each) { return each.id == productId && each.availableToPurchase; };
    if (!initialized_ || std::ranges::none_of(store().products(), forSale)) return false;
    store().purchase(productId);
    return true;
}

void StorePurchaseManager::Restore() const {
    if (!initialized_) return;
    store().restoreTransactions([](bool succeeded) {
        if (succeeded) announceProducts(false);
    });
}

void StorePurchaseManager::announceProducts(bool automated) {
    const std::vector<StoreProduct> listed = store().products();
    // An empty list counts as a failed request, even when the store itself reported success.
    if (listed.empty())
        OnProductRequestFailure.raise(automated);
    else
        OnProductRequestSuccess.raise(listed, automated);
}

}  // namespace puffmere
