// What the cloud's purchase log learns from the shop: the catalogue's word on a product, the store's receipt, and the
// coins of a grant under way.
#include "backend/records/purchase_records.h"
#include "shop/store/in_app_data_manager.h"
#include "shop/store/in_app_rewards.h"

namespace puffmere {
namespace {

CatalogueEntry entryOf(std::string_view sku) {
    InAppDataManager& shop = InAppDataManager::Instance();
    shop.GetInAppData();
    for (const SkuData& product : shop.InAppData)
        if (product.sku == sku) return {product.baseprice, product.rewardtext, product.inappdescription};
    return {};
}

const engine::BeginsEveryRun tellsThePurchaseLog{[] {
    purchaseSources() = {entryOf,
                         [] {
                             const InAppDataManager& shop = InAppDataManager::Instance();
                             return std::pair{shop.OrderReceiptId, shop.PurchaseToken};
                         },
                         [] { return InAppRewards::Instance().purchasedCoins; }};
}};

}  // namespace
}  // namespace puffmere
