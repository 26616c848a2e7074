// The store catalogue and the purchase flow.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "shop/sku_data.h"

namespace puffmere {

class InAppDataManager {
public:
    static InAppDataManager& Instance() {
        static InAppDataManager instance;
        return instance;
    }

    // The product, and whether it has been granted.
    static inline engine::Event<const std::string&, bool> OnPurchaseCompleted;

    bool CalledFromAwake = false;
    // Below 1 until the store has sent its list.
    int ProductListReceived = 0;

    void InitPurchase() {}                                                                   // PENDING(shop)
    void InitInAppProducts() {}                                                              // PENDING(shop)
    void PurchaseProduct(const std::string& sku) { OnPurchaseCompleted.raise(sku, false); }  // PENDING(shop)
    void RestoreInAppData() {}                                                               // PENDING(shop)
    SkuData* GetSkuDataForKey(std::string_view /*sku*/) { return nullptr; }                  // PENDING(shop)
    void CallPurchaseCompleteEvent(const std::string& sku) { OnPurchaseCompleted.raise(sku, true); }
};

}  // namespace puffmere
