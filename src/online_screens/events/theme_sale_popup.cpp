// The theme sale beside the seasonal episode: its three popups, the label of its time left, its discount and the
// map's sale button.
#include "backend/live_counters.h"
#include "core/game_controller.h"
#include "core/messages.h"
#include "core/popup.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "events/countdown.h"
#include "events/theme_sale.h"
#include "layout/layout.h"
#include "layout/per_orientation.h"
#include "locale/locale_manager.h"
#include "save/game_data_manager.h"
#include "shop/screens/store_front.h"
#include "shop/store/in_app_data_manager.h"
#include "shop/store/price_text.h"
#include "shop/store/purchase_rewards.h"

namespace puffmere {
namespace {

bool hasPurchased() { return gameData().purchases.GetTotalPurchase() > 0; }

// Where a reward's amount is written under the popup's rewards, by the reward's type: in the one container of the
// coin pack and of the popup of both products, and in the bundle's popup in the container of the screen's shape.
struct RewardPart {
    std::string_view type, portrait, landscape;
};
constexpr RewardPart rewardParts[] = {
    {"coins", "Coins", "Horizontal_1/Coins"},     {"power-1", "Wrap", "Horizontal_2/Wrap"},
    {"power-2", "Swap", "Horizontal_2/Swap"},     {"power-3", "Trigger", "Horizontal_2/Trigger"},
    {"power-4", "Seasor", "Horizontal_1/Seasor"}, {"power-5", "Dart", "Horizontal_2/Dart"},
    {"power-6", "Plus", "Horizontal_2/Plus"},     {"dragonball", "DragonBall", "Horizontal_1/DragonBall"},
};

}  // namespace

// One popup script for the three templates, told apart by the popup's name: "p_Sale" sells the coin pack,
// "p_Sale_2" the bundle, "p_Sale_super" both.
class s_ChristmasSpecialSale : public Popup {
public:
    // The bundle's popup keeps what it holds in one container for each shape: the other one is hidden, and the
    // bundle's rewards are written again into the one shown.
    void OnOrientationChanged() {
        if (object().name != "p_Sale_2") return;
        const bool wide = isLandscape();
        const Ref<Object> portrait = object().findDeep("Bundle/Rewards_portrait");
        const Ref<Object> landscape = object().findDeep("Bundle/Rewards");
        if (portrait) portrait->setActive(!wide);
        if (landscape) landscape->setActive(wide);
        if (SetOnlyBundleDataSKUData_.empty()) return;
        if (const SkuData* product = InAppDataManager::Instance().GetSkuDataForKey(SetOnlyBundleDataSKUData_))
            writeRewards(*product, "Bundle/");
    }

private:
    void onCreate() override {
        for (const std::string_view button : {"btnSaleCoins", "btnSaleBundle"})
            if (object().findDeep(button)) onPress(button, [this, button] { OnShopCoinsPressed(button); }, storePress);
        closeOn("btn-close", {.lock = Press::untilReopened});
        listenWhileLive(InAppDataManager::OnPurchaseCompleted,
                        [this](const std::string& sku, bool succeeded) { OnPurchaseCompleted(sku, succeeded); });
    }

    void onEnable() override {
        InAppDataManager& shop = InAppDataManager::Instance();
        if (shop.ProductListReceived <= 0) shop.InitInAppProducts();
        ++controller().displaySaleCount;
        themePref("CurrentTheme{}").set(1);
        hadPurchased_ = hasPurchased();
        SetDataForOffer();
    }

    // Each showing counts on its tier's row, with what it sold.
    void onDisable() override { UpdateThemeSaleConditionalUsersData(saleCondition_, purchaseType_, true); }

    void SetDataForOffer() {
        const ThemeSaleOffer offer = themeSaleOffer(hadPurchased_, gameData().purchases.HighestInApp);
        const std::string& name = object().name;
        if (name != "p_Sale_2") fill("btnSaleCoins", "Coins", offer.coins);
        if (name != "p_Sale") fill(name == "p_Sale_2" ? "btnSaleCoins" : "btnSaleBundle", "Bundle", offer.bundle);
        if (IntPref{std::string(themeSaleConditionName(offer.tier))}.get() == 0)
            CheckThemeSaleConditionsTable(offer.tier);
        saleCondition_ = offer.tier;
    }

    // A product on its button and in its column: price, discount, old price, and what it holds.
    void fill(std::string_view button, std::string_view column, std::string_view sku) {
        const SkuData* product = InAppDataManager::Instance().GetSkuDataForKey(sku);
        setShown(button, product != nullptr);
        if (!product) return;
        auto& store = part<StoreSKU>(button);
        store.sku = product->sku;
        store.isConsumable = product->isconsumable;
        setString(std::string(button) + "/Label", product->price);
        const std::string prefix = std::string(column) + "/";
        setString(prefix + "sale-text/txt_dis", fmt::format("{}%", product->discount));
        // The popup of both products shows no old prices.
        const std::optional<std::string> old = undiscounted(product->price, product->discount);
        setShown(prefix + "Sale-dis", old.has_value() && product->discount > 0 && object().name != "p_Sale_super");
        if (old) setString(prefix + "Sale-dis/txt-oldPrice", *old);
        if (object().name == "p_Sale_2") SetOnlyBundleDataSKUData_ = product->sku;
        writeRewards(*product, prefix);
    }

    // What the product holds, each amount in its place; the others stay hidden.
    void writeRewards(const SkuData& product, const std::string& column) {
        const bool wide = object().name == "p_Sale_2" && isLandscape();
        const std::string container =
            column + (object().name == "p_Sale_2" && !wide ? "Rewards_portrait/" : "Rewards/");
        for (const PurchaseRewards& reward : product.purchaserewardsdata) {
            const auto* place = std::ranges::find(rewardParts, reward.rewardtype, &RewardPart::type);
            if (place == std::end(rewardParts)) continue;
            const Ref<Object> shown =
                object().findDeep(container + std::string(wide ? place->landscape : place->portrait));
            if (!shown) continue;
            shown->setActive(true);
            shown->child("coins_text").get<Text>().setText(groupDigits(reward.rewardvalue));
        }
    }

    void OnShopCoinsPressed(std::string_view button) {
        if (requireConnection()) InAppDataManager::Instance().PurchaseProduct(part<StoreSKU>(button).sku);
    }

    void OnPurchaseCompleted(const std::string& sku, bool succeeded) {
        touchGate().EnableTouch();
        if (!succeeded) return ShowInappFailer();
        if (const auto bought = themeSaleProduct(sku, hadPurchased_)) {
            saleCondition_ = bought->first;
            purchaseType_ = bought->second ? PurchaseType::Coins : PurchaseType::Bundle;
        }
        markAnyInAppDone();
    }

    bool hadPurchased_ = false;
    // The bundle that the bundle's popup shows, to write its rewards again into the other container.
    std::string SetOnlyBundleDataSKUData_;
    ThemeSaleConditions saleCondition_ = ThemeSaleConditions::Non_Paying;
    PurchaseType purchaseType_ = PurchaseType::None;
};
REGISTER_COMPONENT(s_ChristmasSpecialSale);

// The two one-product popups in each shape: in portrait as the template draws them, in landscape wide, with the
// product's picture on the left and what it holds, its old price and its button on the right.
// <ThemeSaleOrientation column="Coins"/> names the product's column.
class ThemeSaleOrientation : public Layout {
    struct Placement {
        Vec2 position, size{0};
    };
    struct Part {
        std::string_view path;
        Placement landscape;
    };

    void configure(const Markup& markup) override {
        markup.read("column", column_);
        markup.read("ribbons", ribbons_);
    }

    void rememberDesign() override {
        for (const Part& each : parts())
            design_.push_back(find(each.path)
                                  ? std::optional<Placement>({Vec2(find(each.path)->position), find(each.path)->size})
                                  : std::nullopt);
    }

    void layOut() override {
        const bool landscape = isLandscape();
        for (size_t at = 0; at < parts().size(); ++at) {
            const Ref<Object> target = find(parts()[at].path);
            if (!target) continue;
            if (!landscape && !design_.at(at)) continue;
            const Placement& placement = landscape ? parts()[at].landscape : *design_.at(at);
            target->setXY(placement.position);
            if (placement.size != Vec2{0}) target->size = placement.size;
        }
        // The hearts of the shape, and its title ribbon at the ribbon's own size.
        if (const Ref<Object> hearts = find("HeartPortrait")) hearts->setActive(!landscape);
        if (const Ref<Object> hearts = find("HeartLandscape")) hearts->setActive(landscape);
        if (const Ref<Object> title = find("img-TitleBox"); title && ribbons_.size() == 2) {
            auto& ribbon = title->get<Image>();
            ribbon.setSprite(ribbons_[landscape ? 1 : 0]);
            ribbon.useNaturalSize();
        }
        if (auto* popup = object().tryGet<s_ChristmasSpecialSale>()) popup->OnOrientationChanged();
        // The box has a new size to fit on the screen.
        if (const Ref<Object> background = find(""))
            if (auto* fit = background->tryGet<FitOnScreen>()) fit->layOut();
    }

    Ref<Object> find(std::string_view path) const {
        const std::string below = fmt::format(fmt::runtime(path), column_);
        return object().find(below.empty() ? "PopupBox/background" : "PopupBox/background/" + below);
    }

    static std::span<const Part> parts() {
        static const Part table[] = {
            {"", {{0, 0}, {855, 592}}},
            {"img-TitleBox", {{0, -14}}},
            {"txt_msg", {{0, 165}, {700, 50}}},
            {"Timer", {{0, 108}}},
            {"Rays", {{-190, -90}}},
            {"{}", {{0, -90}}},
            {"{}/Picture", {{-190, 0}}},
            {"{}/sale-text", {{-90, 70}}},
            {"{}/Rewards", {{170, 80}}},
            {"{}/Sale-dis", {{170, -75}}},
            {"{}/btnSaleCoins", {{170, -140}}},
        };
        return table;
    }

    std::string column_ = "Coins";
    // The title ribbon's sprite in portrait and in landscape.
    std::vector<std::string> ribbons_;
    // As the template placed each part; nothing for one it lacks.
    std::vector<std::optional<Placement>> design_;
};
REGISTER_COMPONENT(ThemeSaleOrientation);

// The sale's three days, counted to their stored end. At the end its popups close and the map's sale button goes.
class ThemeSaleTimer : public Component {
public:
    // Counts again from the stored end.
    void OnTimeStart() {
        cancelCalls("tick");
        every(0, 1, [this] { tick(); }, "tick", Clock::Real);
    }

private:
    void onEnable() override { OnTimeStart(); }
    void onDisable() override { cancelCalls("tick"); }

    void tick() {
        const float left = CheckForThemeSaleTimer();
        if (auto* label = object().tryGet<Text>()) label->setText(countdownText(std::max(left, 0.0f)));
        if (left > 0) return;
        cancelCalls("tick");
        // Any of the sale's popups that is open goes, and so does the map's button: the sale is sold no more.
        for (const std::string_view popup : {"p_Sale", "p_Sale_2", "p_Sale_super"})
            if (const Ref<Object> open = Object::findActive(popup); open && windows().contains(open))
                windows().close(open);
        if (const Ref<Object> map = Object::findActive("EpisodeScreen"))
            if (const Ref<Object> button = map->findDeep("rightColumn/btn-Sale")) button->setActive(false);
    }
};
REGISTER_COMPONENT(ThemeSaleTimer);

// "60%" for a player who has bought nothing, "25%" for one who has.
class ThemeOfferText : public Component {
    void onEnable() override {
        if (auto* label = object().tryGet<Text>()) label->setText(hasPurchased() ? "25%" : "60%");
    }
};
REGISTER_COMPONENT(ThemeOfferText);

// The sale button's content, shown while the sale can still be bought and the device is online.
class btnSale : public Component {
    void onEnable() override {
        const bool shown = isInternetAvailable() && isThemeSaleLeft();
        for (const Ref<Object>& child : object().children()) child->setActive(shown);
    }
};
REGISTER_COMPONENT(btnSale);

}  // namespace puffmere
