// Offers a player who has never bought anything the next of three discounted products.
#include "backend/cloud_player.h"
#include "backend/data_base_manager.h"
#include "core/constants.h"
#include "core/messages.h"
#include "engine/audio/audio.h"
#include "engine/render/image.h"
#include "events/offers.h"
#include "locale/locale_manager.h"
#include "locale/text_formation.h"
#include "prelude/parse.h"
#include "services/analytics.h"
#include "shop/store/in_app_data_manager.h"
#include "shop/store/purchase_rewards.h"

namespace puffmere {
namespace {

struct StarterOffer {
    // As the cloud record names it; also the end of the product's id.
    std::string_view type;
    bool isBundle;
};
constexpr std::array<StarterOffer, 3> rotation{{{"bundle1", true}, {"coin1", false}, {"coin2", false}}};

// Rewards are named as their icons are, but for the hours of infinite lives.
std::string iconOf(const PurchaseRewards& reward) {
    if (reward.rewardtype == "power-20") return "power-12";
    return reward.rewardtype.starts_with("power-") ? reward.rewardtype : "gift";
}

class StartupScreen : public Popup {
    void onCreate() override {
        closeOn("btn-close");
        onPress("btn-buy", [this] { OnPurchase(); }, {.delay = 0.4f});
        listenWhileLive(InAppDataManager::OnPurchaseCompleted, [](const std::string&, bool succeeded) {
            touchGate().EnableTouch();
            // Whatever was bought ends the offer; the popup stays for the player to close.
            if (succeeded)
                markAnyInAppDone();
            else
                ShowInappFailer();
        });
    }

    void onEnable() override {
        StartupOfferController::Instance().doShowOnEpisodeScreen = false;
        analytics().LogScreenName(ScreenName::offer_startup);
        auto& shop = InAppDataManager::Instance();
        if (shop.ProductListReceived < 1) shop.InitInAppProducts();

        offer_ = rotation.at(static_cast<size_t>(StartupOfferController::GetOfferShowCount()) % rotation.size());
        StartupOfferController::StartupOfferShowCount.add();
        if (const SkuData* product =
                shop.GetSkuDataForKey(fmt::format("com.wendlow.puffmere.startupoffer{}", offer_.type)))
            show(*product);
        after(1, [] { audio::play("reward"); });
    }

    void onDisable() override {
        if (cloudSync().AWSSync) DataBaseManager::Instance().InsertStarterOfferData(offer_.type, purchaseStatus);
    }

    void show(const SkuData& product) {
        sku_ = product.sku;
        const std::string layout = offer_.isBundle ? "BundleContent" : "CoinsContent";
        // The amount, then the word for coins in the form that the amount asks for.
        std::string contents = GetCountedString("txt_coinsCounted", TryParseInt(product.rewardtext));
        if (offer_.isBundle) contents = GetCountedString("txtPowers", showPowers(product)) + " + " + contents;

        setString(layout + "/Sale-Container/Image-sale-tag/Text-offer", fmt::format("{}%", product.discount));
        setString(layout + "/Text-Content/Text-coins", contents);
        setString("btn-buy/Label", product.price);
        setShown(layout, true);
    }

    // Every reward but the first, which is the coins, side by side in the template's row. Returns how many there are.
    int showPowers(const SkuData& product) {
        Object& row = part("PowerContainer");
        row.destroyChildren();
        const int count = std::max(static_cast<int>(product.purchaserewardsdata.size()) - 1, 0);
        for (int number = 1; number <= count; ++number) {
            const PurchaseRewards& reward = product.purchaserewardsdata[number];
            Object& slot = instantiate("Prefabs/Popups/StartupPower", row,
                                       {{"icon", iconOf(reward)}, {"count", reward.rewardvalue}});
            slot.name = fmt::format("Power-{}", number);
        }
        return count;
    }

    void OnPurchase() {
        if (!isInternetAvailable()) {
            touchGate().DisableTouchForDelay();
            showNoConnection();
        } else if (!sku_.empty()) {
            InAppDataManager::Instance().PurchaseProduct(sku_);
        }
    }

    static constexpr int purchaseStatus = 0;
    StarterOffer offer_ = rotation.front();
    std::string sku_;
};
REGISTER_COMPONENT(StartupScreen);

}  // namespace
}  // namespace puffmere
