// The game's end of the platform's store: whether it has started, and the reading of its receipts.
#pragma once

#include <optional>

#include "core/singleton.h"
#include "platform/store.h"

namespace puffmere {

struct GooglePurchaseReceipt {
    std::string orderId;
    std::string packageName;
    std::string productId;
    int64_t purchaseTime = 0;
    int purchaseState = 0;
    std::string purchaseToken;
};

// Nothing for a receipt of any other form.
std::optional<GooglePurchaseReceipt> GetGooglePurchaseData(std::string_view receipt);

class StorePurchaseManager : public Singleton<StorePurchaseManager> {
public:
    static inline Event<bool> OnInitialized;
    // Whoever grants the purchase confirms it to the store, afterwards.
    static inline Event<const Delivery&> OnSuccess;
    static inline Event<const std::string&, PurchaseFailure> OnFailure;
    // The flag is true at the start, and false after a restore that the player asked for.
    static inline Event<const std::vector<StoreProduct>&, bool> OnProductRequestSuccess;
    static inline Event<bool> OnProductRequestFailure;

    // Only the first call counts: a store that fails to start stays closed for the run.
    void Init(std::vector<StoreProduct> offered);
    bool IsInitialized() const { return initialized_; }
    // False, and no answer follows, unless the store has started and has the product for sale.
    [[nodiscard]] bool Purchase(const std::string& productId) const;
    void Restore() const;
    // Products are looked up in the store's own list as they are needed, so there is nothing to hand out.
    static const StoreProduct* GetProductById(std::string_view) { return nullptr; }

private:
    static void announceProducts(bool automated);

    bool started_ = false;
    bool initialized_ = false;
};

}  // namespace puffmere
