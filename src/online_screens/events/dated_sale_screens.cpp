// The popups of the dated sales: one product for a player who never paid, four for one who did, each naming its
// products on its buttons and priced from the catalogue.
#include "core/messages.h"
#include "core/popup.h"
#include "core/touch_gate.h"
#include "engine/render/screen.h"
#include "engine/render/text.h"
#include "events/dated_sales.h"
#include "locale/locale_manager.h"
#include "prelude/parse.h"
#include "services/analytics.h"
#include "shop/screens/store_front.h"
#include "shop/store/in_app_data_manager.h"
#include "shop/store/price_text.h"

namespace puffmere {
namespace {

SingleDaySaleController& sales() { return SingleDaySaleController::Instance(); }

std::string coinsText(const SkuData& product) {
    return GetCountedString("txt_coins_TB", TryParseInt(product.rewardtext));
}

}  // namespace

// What both popups share: the buttons that buy, the store's answer, and closing when the sale stops.
class DatedSalePopup : public Popup {
protected:
    bool didPurchase = false;

    virtual std::span<const std::string_view> buttons() const = 0;
    virtual void fill() = 0;

    const SkuData* productOn(std::string_view button) const {
        return InAppDataManager::Instance().GetSkuDataForKey(part<StoreSKU>(button).sku);
    }

    // The price on the button, the old one above it where it can be read, and the product's own line.
    void showOldPrice(std::string_view place, const SkuData& product) const {
        const std::optional<std::string> old = undiscounted(product.price, product.discount);
        setShown(place, old.has_value() && product.discount > 0);
        if (old) setString(std::string(place) + "/txt-oldPrice", *old);
    }

private:
    void onCreate() override {
        for (const std::string_view button : buttons())
            onPress(button, [this, button] { OnBuyButtonPressed(button); }, {.delay = 0.4f, .lock = 1});
        closeOn("btn-close");
        listenWhileLive(SingleDaySaleController::OnSingleDaySaleResponse, [this](bool running) {
            if (!running) close();
        });
        listenWhileLive(InAppDataManager::OnPurchaseCompleted,
                        [this](const std::string& sku, bool succeeded) { OnPurchaseCompleted(sku, succeeded); });
    }

    void onEnable() override {
        analytics().LogScreenName(ScreenName::offer_startup);
        fill();
    }

    void OnBuyButtonPressed(std::string_view button) {
        if (requireConnection()) InAppDataManager::Instance().PurchaseProduct(part<StoreSKU>(button).sku);
    }

    void OnPurchaseCompleted(const std::string& sku, bool succeeded) {
        touchGate().EnableTouch();
        if (!succeeded) return ShowInappFailer();
        const auto& listed = sales().listSaleInfo;
        if (!SingleDaySaleController::isSingleDaySaleAvailable ||
            std::ranges::find(listed, sku, &SingleDaySaleInfo::sku) == listed.end())
            return;
        didPurchase = true;
        // Each sale's purchases count towards its cap for the year.
        sales().UpdateInappCountAfterPurchase();
    }
};

class SingleDaySaleScreen : public DatedSalePopup {
    static constexpr std::string_view one[] = {"btnBuy"};
    std::span<const std::string_view> buttons() const override { return one; }

    void fill() override {
        const SkuData* product = productOn("btnBuy");
        setShown("btnBuy", product != nullptr);
        if (!product) return;
        setString("btnBuy/Label", product->price);
        part<StoreSKU>("btnBuy").isConsumable = product->isconsumable;
        showOldPrice("OldPrice", *product);
        setString("txtDescription", coinsText(*product) + " + " + GetLocaleString("txtAllPower"));
        // Black Friday's badge says its number alone.
        const bool bare = sales().runnungSale == RunnungSale::BlackFriday;
        setString("Badge/txtPercentOff",
                  bare ? std::to_string(product->discount) : fmt::format("{}%", product->discount));
        setShown("Badge", false);
        after(0.5f, [this] { setShown("Badge", true); });
    }
};
REGISTER_COMPONENT(SingleDaySaleScreen);

class SingleDaySaleScreen_Multiple : public DatedSalePopup {
    static constexpr std::string_view four[] = {"btnBuy", "btnBuy2", "btnBuy3", "btnBuy4"};
    std::span<const std::string_view> buttons() const override { return four; }

    // The first two are coin packs; the last two bundles, with every power.
    void fill() override {
        for (size_t at = 0; at < std::size(four); ++at) {
            const std::string button(four[at]);
            const SkuData* product = productOn(button);
            const std::string row = fmt::format("Row{}", at + 1);
            setShown(row, product != nullptr);
            if (!product) continue;
            setString(button + "/Label", product->price);
            setString(row + "/txtDesc", coinsText(*product) + (at >= 2 ? " + " + GetLocaleString("txtAllPower") : ""));
            showOldPrice(row + "/OldPrice", *product);
        }
    }
};
REGISTER_COMPONENT(SingleDaySaleScreen_Multiple);

// Shows the content of the running sale among its children, "SingleDay_Content" and the others.
class SaleContainer : public Component {
    void onEnable() override {
        const std::string shown = std::string(saleName(sales().runnungSale)) + "_Content";
        for (const Ref<Object>& child : object().children()) child->setActive(child->name == shown);
    }
};
REGISTER_COMPONENT(SaleContainer);

// A dated sale's caption, in one of three places:
//   <saleText isCointag="true"/>   a sale tag on a coin pack: "Sale" in English, the template's own word elsewhere;
//   <saleText isShopScreen="true" daysText1="Days"/>   in the shop: its block moves down and shows its design in
//                                  place of the caption and the days-left text;
//   <saleText/>                    anywhere else: its block moves down and the caption hides its English and
//                                  days-left parts.
class saleText : public Component {
public:
    bool isShopScreen = false;
    bool isCointag = false;

private:
    // How far below its parent's origin the caption's block sits, in the shop and elsewhere.
    static constexpr float shopDrop = -1.95f * designPixelsPerUnit;
    static constexpr float otherDrop = -0.85f * designPixelsPerUnit;

    void configure(const Markup& markup) override {
        markup.read("isShopScreen", isShopScreen);
        markup.read("isCointag", isCointag);
        markup.read("daysText1", daysText1_);
    }
    void onCreate() override {
        listenWhileLive(localeManager().OnLocaleChangedEvent, [this](Locales) { apply(); });
    }
    void onEnable() override { apply(); }

    void apply() {
        if (isCointag) {
            if (localeManager().currentLocale() != Locales::EN) return;
            if (auto* label = object().tryGet<Text>()) label->setText("Sale");
            return;
        }
        Object* block = object().parent();
        if (!block) return;
        block->setXY({block->position.x, isShopScreen ? shopDrop : otherDrop});
        if (!isShopScreen) {
            for (const std::string_view part : {"english", "txt_daysLeft"})
                if (const Ref<Object> shown = object().find(part)) shown->setActive(false);
            return;
        }
        for (const std::string_view part : {"designContainer1", "Container-1"})
            if (const Ref<Object> shown = block->find(part)) shown->setActive(true);
        if (!daysText1_.empty())
            if (const Ref<Object> days = block->findDeep(daysText1_)) days->setActive(false);
        object().setActive(false);
    }

    // The days-left text of the shop's caption.
    std::string daysText1_;
};
REGISTER_COMPONENT(saleText);

}  // namespace puffmere
