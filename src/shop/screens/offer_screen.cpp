// The personal offer's popup and panels, and the countdown before it.
#include "shop/screens/offer_screen.h"
#include "backend/cloud_player.h"
#include "core/constants.h"
#include "core/messages.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "core/window_transition.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "layout/layout.h"
#include "locale/locale_manager.h"
#include "prelude/parse.h"
#include "save/player_counters.h"
#include "services/adverts/banner.h"
#include "services/analytics.h"
#include "shop/screens/store_front.h"
#include "shop/store/in_app_data_manager.h"
#include "shop/store/price_text.h"
#include "shop/store/purchase_rewards.h"

namespace puffmere {
namespace {

PersonalOfferCloud& cloud() { return PersonalOfferCloud::Instance(); }
OfferController& offer() { return OfferController::Instance(); }

bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// More powers than this are told as all of them.
constexpr int powersToCount = 7;
constexpr std::string_view lifeReward = "power-20";

// "1,500 coins + 4 powers + 2 hours of lives": what a product holds, in one line.
std::string contentsLine(const SkuData& product, bool withPowers) {
    std::string line = GetCountedString("txt_coins_TB", TryParseInt(product.rewardtext));
    if (!withPowers) return line;
    int powers = 0, lifeHours = 0;
    for (const PurchaseRewards& reward : product.purchaserewardsdata) {
        if (reward.rewardtype == lifeReward)
            lifeHours = reward.rewardvalue;
        else if (reward.rewardtype != "coins" && reward.rewardvalue != 0)
            ++powers;
    }
    if (powers > powersToCount)
        line += " + " + GetLocaleString("txtAllPower");
    else if (powers > 0)
        line += " + " + GetCountedString("txtPowers", powers);
    if (lifeHours == 1)
        line += " + " + GetLocaleString("txt1HrLife");
    else if (lifeHours > 1)
        line += " + " + GetCountedString("txtHrsLife", lifeHours);
    return line;
}

// The banner of that type that the screens show instead of their own picture, when one has been loaded.
void showBanner(Object& picture, std::string_view type) {
    const OfferController& controller = offer();
    if (!controller.IsOfferBannerDownloaded) return;
    const auto banner = std::ranges::find(controller.bannerSpriteList, type, &OfferBanner::OfferType);
    const auto chosen = controller.ImageToDisplay.find(type);
    if (banner == controller.bannerSpriteList.end() || chosen == controller.ImageToDisplay.end()) return;
    if (chosen->second < 1 || static_cast<size_t>(chosen->second) > banner->ImageList.size()) return;
    if (auto* image = picture.tryGet<Image>()) {
        image->setSprite(banner->ImageList[static_cast<size_t>(chosen->second) - 1]);
        // An operator's picture keeps its own shape inside the place of the built one.
        image->fit = Picture::Fit::Inside;
    }
}

PurchaseType CheckInAppPurchaseStatus(std::string_view sku) {
    return has(sku, "coins") ? PurchaseType::Coins : PurchaseType::Bundle;
}

}  // namespace

REGISTER_COMPONENT(OfferScreen);
REGISTER_COMPONENT(PreviousOfferScreen);

void OfferScreen::onCreate() {
    onPress("btn-buy", [this] { OnPurchase(); }, {.delay = 0.4f, .lock = Press::untilReopened});
    if (object().findDeep("btn-close")) closeOn("btn-close", {.delay = 0.5f, .lock = 1});
    listenWhileLive(InAppDataManager::OnPurchaseCompleted,
                    [this](const std::string& sku, bool succeeded) { OnPurchaseCompletedEvent(sku, succeeded); });
    listenWhileLive(OfferController::OnOfferCompleted, [this] { OfferController_OnOfferCompleted(); });
}

void OfferScreen::onEnable() { analytics().LogScreenName(ScreenName::offer_limitedtime); }

void OfferScreen::onStart() {
    isPopup = windows().contains(object());
    SetShopData();
    PlayerCounters::UpdateShopOpenCount();
    if (const Ref<Object> title = object().findDeep("txt-OfferTitle"))
        title->get<Text>().setText(offer().GetOfferTitle());
}

void OfferScreen::SetOfferScreenType() {
    if (has(lastScreen, "Shop")) {
        offerScreenType = OfferPurchasedFrom::ShopScreen;
    } else if (has(lastScreen, "EpisodeScreen")) {
        offerScreenType = OfferPurchasedFrom::OfferPopup;
        offer().UpdatePopupShowCount();
    } else {
        offerScreenType = OfferPurchasedFrom::LevelFailBanner;
    }
}

void OfferScreen::SetShopData() {
    setShown("BundleContent", false);
    setShown("CoinsContent", false);
    const std::vector<std::string>& skus = offer().OfferInAppSkus;
    SetOfferScreenType();
    if (skus.empty()) return;
    // "Both": one of the two, at even odds.
    sku_ = offer().GetOfferType() == "Both" && skus.size() > 1 && rng().range(1, 101) < 51 ? skus[1] : skus[0];
    const SkuData* product = InAppDataManager::Instance().GetSkuDataForKey(sku_);
    // A product that the store does not sell is not shown.
    setShown("btn-buy", product != nullptr);
    if (!product) return;

    const bool bundle = has(sku_, "bundle");
    offer().isCoinSku = !bundle;
    const std::string content = bundle ? "BundleContent" : "CoinsContent";
    setShown(content, true);
    showBanner(part(content + "/Image-Coins"), bundle ? "Bundle" : "Coin");
    setString(content + "/Sale-Container/Image-sale-tag/Text-offer", fmt::format("{}%", product->discount));
    setString(content + "/Text", contentsLine(*product, bundle));
    if (bundle) showBundle(*product);

    setString("btn-buy/Label", product->price);
    auto& store = part<StoreSKU>("btn-buy");
    store.sku = product->sku;
    store.isConsumable = product->isconsumable;
    // Without a discount the old price is the price itself; at 100 % or more, or from a price that cannot be read,
    // there is none.
    const std::optional<std::string> old = undiscounted(product->price, product->discount);
    setShown("btn-buy/previous-discount", old.has_value());
    if (old) setString("btn-buy/previous-discount/txt-prevoius-discount", *old);
}

// Each power of the bundle on its own icon, the hours of lives with an "h"; the template's grid places those shown.
void OfferScreen::showBundle(const SkuData& product) {
    Object& powers = part("BundleContent/PowerContainer");
    for (const Ref<Object>& icon : powers.children()) icon->setActive(false);
    for (const PurchaseRewards& reward : product.purchaserewardsdata) {
        const Ref<Object> icon = powers.find(reward.rewardtype);
        if (!icon || reward.rewardtype == "coins") continue;
        icon->setActive(true);
        const std::string count = std::to_string(reward.rewardvalue) + (reward.rewardtype == lifeReward ? "h" : "");
        icon->child("Text").get<Text>().setText(count);
    }
}

void OfferScreen::OnPurchase() {
    if (!isInternetAvailable()) {
        touchGate().EnableTouch();
        return showNoConnection();
    }
    const std::string& sku = part<StoreSKU>("btn-buy").sku;
    if (const SkuData* product = InAppDataManager::Instance().GetSkuDataForKey(sku))
        clickedInApp = product->inappdescription;
    InAppDataManager::Instance().PurchaseProduct(sku);
}

void OfferScreen::OnPurchaseCompletedEvent(const std::string& sku, bool succeeded) {
    touchGate().EnableTouch();
    if (!succeeded) return ShowInappFailer();
    if (sku.empty() || !has(sku, "spuseroffer")) return;
    IntPref{"PurchaseStatus"}.set(1);
    if (const SkuData* product = InAppDataManager::Instance().GetSkuDataForKey(sku))
        clickedInApp = product->inappdescription;
    purchaseType = CheckInAppPurchaseStatus(sku);
    cloud().UpdateIndividualOfferTable(purchaseType, offerScreenType, isPopupClicked);
    cloud().UpdateAllUsersOfferTable(offer().OfferDynamoDBName, purchaseType, offerScreenType, isPopupClicked);
}

// The popup and the shop's panel stay, and sell no more once touched; the level-failed panel goes.
void OfferScreen::OfferController_OnOfferCompleted() {
    touchGate().DisableTouchForDelay(1);
    if (has(lastScreen, "LevelFail")) object().setActive(false);
}

void OfferScreen::onDisable() {
    if (Object* parent = object().parent(); parent && parent->name == "LevelFailed")
        if (const Ref<Object> social = parent->find("FacebookContainer")) social->setActive(true);
    if (cloudSync().AWSSync && clickedInApp.size() > 1) PlayerCounters::ResetShopCountOnPurchase();
    if (purchaseType != PurchaseType::None) return;
    cloud().UpdateIndividualOfferTable(PurchaseType::None, offerScreenType, isPopupClicked);
    cloud().UpdateAllUsersOfferTable(offer().OfferDynamoDBName, PurchaseType::None, offerScreenType, isPopupClicked);
}

void PreviousOfferScreen::onCreate() {
    for (const std::string_view button : {"btn-ok", "btn-close"})
        onPress(button, [this] { OnClose(); }, {.delay = 0.5f});
    listenWhileLive(OfferController::OnOfferCountDownCompleted, [this] {
        touchGate().DisableTouchForDelay();
        OnClose();
    });
}

void PreviousOfferScreen::onStart() {
    if (const Ref<Object> title = object().findDeep("txt-OfferTitle"))
        title->get<Text>().setText(offer().GetOfferTitle());
}

void PreviousOfferScreen::OnClose() {
    close();
    if (isPopupClicked) cloud().UpdateIndividualOfferCountdownClick();
}

// The panel's template docks it along the bottom of the screen in portrait and down its right side in landscape, and
// places its parts for each. This lifts it above the banner advert, which shows in portrait only, and has the screen
// that holds it make room.
class OfferScreenOrientation : public Layout {
private:
    // The host's box comes in at the size that it had when it opened, so the room is made once it is in: in the frame
    // in which it arrives, after its tweens, so that no touch finds the host's buttons where they stood before.
    void layOut() override {
        waiting_ = true;
        layOutOnceIn();
    }
    void rememberDesign() override { portraitHeight_ = object().position.y; }

    // The banner comes and goes after the screen has been laid out.
    void lateUpdate() override {
        if (waiting_)
            layOutOnceIn();
        else if (!isLandscape() && banner().isBannerShowing != clearedBanner_)
            place();
    }

    void layOutOnceIn() {
        if (isHostArriving()) return;
        waiting_ = false;
        place();
    }

    void place() {
        const bool landscape = isLandscape();
        clearedBanner_ = !landscape && banner().isBannerShowing;
        if (!landscape) object().position.y = portraitHeight_ + (clearedBanner_ ? portraitBannerHeight : 0);
        if (const Ref<Object> box = hostBox()) makeRoom(*box, landscape);
    }

    Ref<Object> hostBox() const {
        Object* host = object().parent();
        if (!host) return nullptr;
        return host->find("PopupBox") ? host->find("PopupBox") : host->find("Frame/PopupBox");
    }

    bool isHostArriving() const {
        const Ref<Object> box = hostBox();
        const WindowTransition* entrance = box && box->parent() ? box->parent()->tryGet<WindowTransition>() : nullptr;
        return entrance && entrance->isOpening();
    }

    float portraitHeight_ = 0;
    bool clearedBanner_ = false;
    bool waiting_ = false;

    static void makeRoom(Object& box, bool landscape) {
        box.setXY(landscape ? Vec2{-130, 0} : Vec2{0, 170});
        box.scale = Vec2(landscape ? 1 : 0.72f);
    }
};
REGISTER_COMPONENT(OfferScreenOrientation);

}  // namespace puffmere
