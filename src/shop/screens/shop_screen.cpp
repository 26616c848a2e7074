#include "shop/screens/shop_screen.h"

#include "backend/video_offer.h"
#include "board/game_play.h"
#include "board/outcome.h"
#include "board/powers/shop_roles.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/lists.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "engine/render/text.h"
#include "events/offers.h"
#include "events/reward.h"
#include "events/theme_sale.h"
#include "locale/locale_manager.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "services/analytics.h"
#include "services/remote_config.h"
#include "shop/screens/offer_screen.h"
#include "shop/screens/store_front.h"
#include "shop/store/in_app_data_manager.h"

namespace puffmere {
namespace {

constexpr float settleTime = 0.6f;

// These have the map beneath them, or come back by another way.
constexpr std::string_view notReopened[] = {"",           "coinTabClick", "shopButtonClick",
                                            "noLifeLeft", "WantMoreLife", "PowerPurchase"};

// A level tournament's popups are its own forms of the booster screen and the rescue, beside the others.
std::string templateOf(const std::string& opener) {
    if (opener == "Loading_indicator_boost") return "Prefabs/Popups/LoadingTips/" + opener;
    constexpr std::string_view withVideo = "_ad";
    if (opener == "Rescue_ad" || (opener.starts_with("LevelTournament_") && opener.ends_with("_Rescue_ad"))) {
        const bool used = GamePlay::instance && outcome().doShowRescueVideo;
        if (used || !ads().IsAdAvailable(AdPlacement::Rescue))
            return "Prefabs/Popups/" + opener.substr(0, opener.size() - withVideo.size());
    }
    return "Prefabs/Popups/" + opener;
}

// Null for a row beyond the catalogue's coin packs.
const SkuData* coinPack(size_t row) {
    const std::vector<SkuData>& entries = InAppDataManager::Instance().InAppData;
    return row < entries.size() && parseInt(entries[row].rewardtext) > 0 ? &entries[row] : nullptr;
}

}  // namespace

REGISTER_COMPONENT(s_ShopScreen);

void s_ShopScreen::open(std::string opener, std::optional<GameRewardType> power) {
    const Ref<s_ShopScreen> shop = windows().open<s_ShopScreen>(templatePath);
    if (!shop) return;
    shop->LastOpenedScreen = std::move(opener);
    shop->lastPowerPurchaseId = power;
}

void s_ShopScreen::onCreate() {
    closeOn("btn-close");
    wireTab("CoinContainer", Tab::Coins);
    wireTab("dragonContainer", Tab::Disco);
    onPress("btn-coins", [this] { ChangeTab(Tab::Coins); });
    onPress("btn-video", OnVideo, storePress);
    const auto OnRemoveAdsBtn = [] {
        if (requireConnection()) windows().open("Prefabs/Popups/p_removeAdsPopup");
    };
    onPress("btn-removeAds", OnRemoveAdsBtn, storePress);

    listenForVideo(*this, payForVideo);
    listen(InAppDataManager::OnRemoveAdsRestored, [this] { disableRemoveAdsBtn(); });
    listen(InAppDataManager::OnPurchaseCompleted, [this](const std::string& sku, bool succeeded) {
        if (succeeded && sku == products::removeAds) disableRemoveAdsBtn();
    });

    openStoreFront(*this);
    SetShopData();
    stockPartyProducts(*this);
    setString("videoCoins", groupDigits(remoteConfig().watch_video_free_coins));
    ChangeTab(Tab::Coins);
    if (prefs::IfRemovedAds.get() != 0) disableRemoveAdsBtn();
}

void s_ShopScreen::onEnable() {
    analytics().LogScreenName(ScreenName::shop_episode);
    showOfferPanel();
}

void s_ShopScreen::onStart() {
    // Not earlier: the popup that opened this may let the level run again as it goes.
    controller().isGamePaused = true;
    start(showSales());
}

void s_ShopScreen::onDisable() {
    if (const Ref<LevelScreen> level = controller().level) {
        level->UpdatePowerCount();
        level->UpdateDragonBar();
    }
    controller().isGamePaused = false;
    reopenOpener();
}

void s_ShopScreen::reopenOpener() const {
    if (lastPowerPurchaseId && gameData().game.getPowerCount(*lastPowerPurchaseId) == 0) showShop(*lastPowerPurchaseId);
    if (!contains(notReopened, LastOpenedScreen)) windows().open(templateOf(LastOpenedScreen));
}

void s_ShopScreen::SetShopData() {
    Object& content = part("ShopContentRoot");
    std::vector<Ref<Object>> rows;
    for (size_t index = 0; const Ref<StoreSKU>& label : content.all<StoreSKU>()) {
        const SkuData* pack = coinPack(index++);
        stockRow(*this, label->object(), pack);
        if (!pack) continue;
        label->get<Text>("txt-coins").setText(groupDigits(TryParseInt(pack->rewardtext)));
        rows.emplace_back(label->object());
    }
    rows.emplace(rows.begin(), part("VideoRow"));
    // A customer sees the largest pack first.
    if (gameData().purchases.GetTotalPurchase() >= 1) std::ranges::reverse(rows);

    // The template's list stacks them in this order.
    for (int place = 0; const Ref<Object>& row : rows) row->setSiblingIndex(place++);
}

void s_ShopScreen::wireTab(std::string_view button, Tab tab) {
    onClick(button, [this, button, tab] {
        if (tab != CurrentTab)
            press(*this, part(button), [this, tab] { ChangeTab(tab); });
        else if (touchGate().isTouchAvailable())
            touchGate().DisableTouchForDelay();
    });
}

void s_ShopScreen::ChangeTab(Tab tab) {
    CurrentTab = tab;
    const bool coins = tab == Tab::Coins;
    for (const std::string_view name : {"Tab_coin", "CoinContainer/img-enable", "dragonContainer/img-disable"})
        setShown(name, coins);
    for (const std::string_view name :
         {"DiscoModeRootContainer", "CoinContainer/img-disable", "dragonContainer/img-enable"})
        setShown(name, !coins);
}

// The template's list takes the button's room.
void s_ShopScreen::disableRemoveAdsBtn() const { setShown("btn-removeAds", false); }

void s_ShopScreen::showOfferPanel() const {
    if (!OfferController::Instance().isOfferAvailable) return;
    Object& panel = part("OfferScreen-LevelComplete");
    if (auto* offer = panel.tryGet<OfferScreen>()) offer->lastScreen = "Shop";
    panel.show();
}

Routine s_ShopScreen::showSales() {
    co_await seconds(settleTime);
    if (levelWorld().IsSpecialModeEnabled && profile().LastUnlockedLevel > 1 &&
        controller().TotalDisplaySaleCount > controller().displaySaleCount && isThemeSaleLeft()) {
        touchGate().DisableTouch();
        after(0.5f, [] {
            touchGate().DisableTouchForDelay();
            windows().open(drawThemeSalePopup());
        });
    }
    co_await seconds(settleTime);
    StartupOfferController& starter = StartupOfferController::Instance();
    if (starter.isStartupOfferAvailable && starter.doShowOnShopScreen) starter.ShowStartupOffer(false);
}

void s_ShopScreen::AfterSpawnShopscreenShowSingleDaySale() {
    using Sale = SingleDaySaleController;
    if (Sale::isSingleDaySaleAvailable && std::exchange(Sale::doShowOnShopScreen, false))
        Sale::ShowSingleDaySale("", false);
}

void s_ShopScreen::OnVideo() {
    if (!requireConnection()) return;
    if (ads().IsAdAvailable(AdPlacement::ShopScreen)) {
        ads().ShowRewardedVideo(AdPlacement::ShopScreen);
    } else {
        touchGate().DisableTouchForDelay();
        ShowMessage("txt_note", "txt_notVideoMsg");
    }
}

void s_ShopScreen::payForVideo(AdPlacement placement) {
    const int coins = remoteConfig().watch_video_free_coins;
    grantRewards({{GameRewardType::Coin, coins}});
    ShowInappMessage("Video", coins);
    if (placement == AdPlacement::ShopScreen) analytics().Watch_video_location("shopscreen_freecoins");
}

}  // namespace puffmere
