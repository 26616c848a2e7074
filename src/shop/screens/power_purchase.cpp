// The popup that sells three packs of one power for coins.
#include "board/powers/shop_roles.h"
#include "core/screen_roles.h"
#include "engine/audio/audio.h"
#include "events/reward.h"
#include "locale/locale_manager.h"
#include "services/analytics.h"
#include "services/promotions/house_banner.h"
#include "shop/booster_screen.h"
#include "shop/screens/power_packs.h"
#include "shop/screens/shop_screen.h"

namespace puffmere {
namespace {

struct PowerTexts {
    GameRewardType power;
    std::string_view title;
    std::string_view details;
};

// A power without a row here keeps the template's texts and packs, because offer() stops at the
// failed lookup.
constexpr PowerTexts powerTexts[] = {
    {GameRewardType::Wrap, "helpPowerWrapTitle", "helpLT3"},
    {GameRewardType::Swap, "helpPowerSwapTitle", "helpPowerSwap3"},
    {GameRewardType::Trigger, "helpPowerTriggerTitle", "txt_triggerpowerdetails"},
    {GameRewardType::Scissor, "txtHammer", "txtHammerHelp2"},
    {GameRewardType::Dartpower, "helpBoss5", "txt_pwrPurchseDart"},
    {GameRewardType::Pluspower, "helpPowerPlusTitle", "PlusPowerDetail"},
};

// offer() copies each pack's count and price into the PowerDetail on its buy button, and a press
// buys from that copy. Closing runs through onDisable, where doOpenShopScreen decides between
// resuming the game and moving on to the coin shop.
class s_PowerPurchase : public PowerShop {
public:
    void offer(GameRewardType power) override {
        // Stored before the lookup can return early, since OnBuyClick and onDisable need it for
        // boosters too.
        powerId = power;
        CurrentSprite = rewardSprite(power);
        // A booster is sold as the template has it.
        const auto* texts = std::ranges::find(powerTexts, power, &PowerTexts::power);
        if (texts == std::end(powerTexts)) return;
        setText("txt-Title", texts->title);
        setText("MainText", texts->details);
        const PowerPacks packs = powerPacksOf(power);
        for (size_t index = 0; index < packs.size(); ++index) SetPowerDetailsOnScreen(packName(index), packs[index]);
    }

private:
    static std::string packName(size_t index) { return fmt::format("Power-{}", index + 1); }

    void onCreate() override {
        closeOn("btn-close", {.delay = 0});
        onPress("btn-coins", [this] { leaveForShop(); }, {.delay = 0});
        // The empty PowerPacks only supplies the array's size, which ties the buttons to the same
        // three slots that offer() fills. Each handler keeps its own copy of the button name, as
        // the loop's string is gone by the time of a press, and looks up the PowerDetail only
        // then.
        for (size_t index = 0; index < PowerPacks().size(); ++index) {
            const std::string button = packName(index) + "/Btn-Buy";
            onPress(button, [this, button] { OnBuyClick(part<PowerDetail>(button)); });
        }
    }

    void onEnable() override {
        if (const auto houseBanner = StaticBannerAdsController::Instance) houseBanner->DisableBannerAd();
        analytics().LogScreenName(controller().isGamePlay ? ScreenName::gameplay_powerpurchase
                                                          : ScreenName::boost_powerpuchase);
        controller().isGamePaused = true;
    }

    void onDisable() override {
        // On the way to the shop the game stays paused; after a purchase or a plain close it runs
        // again.
        controller().isGamePaused = doOpenShopScreen;
        if (doOpenShopScreen) s_ShopScreen::open(object().name, powerId);
        if (const auto houseBanner = StaticBannerAdsController::Instance) houseBanner->TemporaryEnableAds();
    }

    void SetPowerDetailsOnScreen(const std::string& name, const std::optional<PowerPack>& pack) const {
        setShown(name, pack.has_value());
        // A missing pack is hidden by now, so its button and texts can keep their old values.
        if (!pack) return;
        auto& detail = part<PowerDetail>(name + "/Btn-Buy");
        detail.PowerCount = pack->count;
        detail.PowerPrice = pack->price;
        setString(name + "/PowerCountText", std::to_string(pack->count));
        setString(name + "/Btn-Buy/Coins", std::to_string(pack->price));
        setShown(name + "/ribbon", !pack->saving.empty());
        setString(name + "/ribbon/Sale-Text", fmt::format("{} {}%", GetLocaleString("txt_save"), pack->saving));
    }

    void OnBuyClick(const PowerDetail& pack) {
        // A failed payment leads to the coin shop, with nothing granted.
        if (!buyPowerPack(powerId, pack.PowerCount, pack.PowerPrice)) return leaveForShop();
        audio::play("purchase");
        // Either screen may be absent, so each is checked before its count is refreshed; the
        // booster screen is told only about boosters.
        if (const Ref<LevelScreen> level = controller().level) level->UpdatePowerCount();
        if (BoosterScreen::instance && powerInfo(powerId).isBooster) BoosterScreen::instance->UpdatePowerCount(powerId);
        close();
    }

    void leaveForShop() {
        // Set before close(), so that onDisable finds it true and opens the shop for this power.
        doOpenShopScreen = true;
        close();
    }

    GameRewardType powerId = GameRewardType::Wrap;
    bool doOpenShopScreen = false;
};
REGISTER_COMPONENT(s_PowerPurchase);

}  // namespace
}  // namespace puffmere
