// The catalogue's keeper, and a purchase from the request to its answer. Whatever the store delivers is granted, asked
// for or not, and is confirmed only once the grant is on disk.
#pragma once

#include "core/singleton.h"
#include "shop/store/catalogue.h"

namespace puffmere {

struct Delivery;

class InAppDataManager : public Singleton<InAppDataManager>, public Catalogue {
public:
    // The product, and whether it has been granted.
    static inline Event<const std::string&, bool> OnPurchaseCompleted;
    // A restore has found that the player has paid to see no adverts.
    static inline Event<> OnRemoveAdsRestored;

    // Every purchase succeeds without the store being asked. For the window of a debug build.
    static inline bool skipsStore = false;

    // Below 1 until the store has sent its list.
    int ProductListReceived = 0;
    // Of the last purchase, for its cloud record; empty after a failure.
    std::string OrderReceiptId;
    std::string PurchaseToken;

    // For the launch on which the player consents; on later ones the store starts by itself.
    void InitPurchase();
    // Covers the screen until OnPurchaseCompleted answers.
    void PurchaseProduct(std::string_view sku);
    void RestoreInAppData();
    void CallPurchaseCompleteEvent(const std::string& sku) { OnPurchaseCompleted.raise(sku, true); }
    // For a store that tells a cancel apart from a failure; ours reports both as failures.
    void OnCanceled(const std::string& sku) { OnFailure(sku); }

private:
    void onCreate() override;

    void OnSuccess(const Delivery& delivery);
    void OnFailure(const std::string& sku);
    void OnProductRequestSuccess(const std::vector<StoreProduct>& listed, bool automated);
    void PurchaseSuccessFull(const Delivery& delivery, bool awaited);
    void PurchaseFailedCalled(const std::string& sku);
    void noteOrder(const std::string& receipt);
    void restore(const std::string& sku);

    // The product last asked for, and whether that request has had its answer.
    std::string pId;
    bool responceState = false;
};

inline const engine::StartsOver inAppDataManagerStartsOver{[] { InAppDataManager::skipsStore = false; },
                                                           engine::Reach::Process};

}  // namespace puffmere
