// The popup that sells an end to adverts. It waits for no answer: the popup that thanks for the purchase closes it.
#include "core/popup.h"
#include "services/remote_config.h"
#include "shop/screens/store_front.h"
#include "shop/store/in_app_data_manager.h"

namespace puffmere {
namespace {

class s_RemoveAds : public Popup {
    void onCreate() override {
        closeOn("btn-close", {.lock = Press::untilReopened});
        onPress("btn-buy", OnBuyClick, {.lock = Press::untilReopened});
        setCounted("MainMsg", "txtRewardedAds", remoteConfig().remove_ads_coin_value);
        if (const SkuData* product = InAppDataManager::Instance().GetSkuDataForKey(products::removeAds))
            setString("btn-buy/Label", product->price);
    }

    void onEnable() override { setPaused(true); }
    void onDisable() override { setPaused(false); }

    // The coin shop looks after the pause itself.
    static void setPaused(bool paused) {
        if (windows().PeekWindowName() != "ShopScreen") controller().isGamePaused = paused;
    }

    static void OnBuyClick() {
        if (requireConnection()) InAppDataManager::Instance().PurchaseProduct(products::removeAds);
    }
};
REGISTER_COMPONENT(s_RemoveAds);

}  // namespace
}  // namespace puffmere
