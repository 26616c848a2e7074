// The shop behind the dragon bar: it fills the bar for coins or a video, and sells the party mode's two products.
#include "board/game_play.h"
#include "board/powers/dragon_bar.h"
#include "board/powers/shop_roles.h"
#include "core/preference_keys.h"
#include "core/wallet.h"
#include "engine/storage/safe_file.h"
#include "services/adverts/ad_controller.h"
#include "services/analytics.h"
#include "shop/screens/shop_screen.h"
#include "shop/screens/store_front.h"
#include "shop/store/purchase_rewards.h"

namespace puffmere {
namespace {

constexpr float settleLock = 1;
constexpr float leaveLock = 1.5f;

class s_ShopScreen_Gameplay : public DragonShop {
public:
    void offer(bool isFromHelp) override {
        if (!isFromHelp) return touchGate().DisableTouchForDelay(settleLock);
        // The gate stays closed, so only the free button answers.
        touchGate().DisableTouch();
        withdrawVideo();
        setShown("btn-coinbuy", false);
        for (const std::string_view name : {"BlackBg", "btn-coinbuy_Help"}) setShown(name, true);
    }

    Ref<Object> freeFillButton() const override { return part("btn-coinbuy_Help"); }

    // For a template that binds the store's answers itself; the shop's own rows are answered by the store front.
    static void OnPurchaseSuccessful(const std::string& /*productId*/) { markAnyInAppDone(); }
    void OnPurchaseFail(const std::string& /*error*/) const { UpdateStatus(*this); }

private:
    void configure(const Markup& markup) override { markup.read("CoinValueToFillbar", CoinValueToFillbar); }

    void onCreate() override {
        closeOn("btn-close", {.lock = leaveLock});
        onPress("btn-coinbuy", [this] { OnCoinButtonClicked(); });
        onClick("btn-coinbuy_Help", [this] { OnBuyHelpButtonPressed(); });
        onPress("btn-video", OnBtnVideoClick);
        onPress("btn-coins", [this] { OnPlusCoinClick(); });
        listenWhileLive(AdMobController::OnAdVideoCompleted, [this](AdPlacement at) { onVideoWatched(at); });
        listenWhileLive(AdMobController::OnAdVideoFailed, [this] { withdrawVideo(); });

        openStoreFront(*this);
        stockPartyProducts(*this);
        setString("btn-coinbuy/Amount", std::to_string(CoinValueToFillbar));
        if (!ads().IsAdAvailable(AdPlacement::OnFireShopScreen) || prefs::HasWatchedPartyModeVideo.get() != 0)
            withdrawVideo();
    }

    void onEnable() override {
        analytics().LogScreenName(ScreenName::shop_gameplay);
        controller().isGamePaused = true;
        touchGate().DisableTouchForDelay(settleLock);
    }

    void onDisable() override {
        controller().isGamePaused = OpenShopscreen;
        if (OpenShopscreen) s_ShopScreen::open(object().name);
    }

    // The template closes up the box and the coin button behind it.
    void withdrawVideo() const { setShown("btn-video", false); }

    void OnCoinButtonClicked() {
        const FileBatch together;
        if (!wallet().spend(CoinValueToFillbar)) return OnPlusCoinClick();
        analytics().LogVirtualCurrencySpent(VirtualCurrency::Coin, VirtualItem::OnFire, CoinValueToFillbar);
        fillBar(false);
    }

    void OnBuyHelpButtonPressed() {
        if (!std::exchange(isCoinTap, false)) return;
        setShown("HandAnimMove", false);
        AddButtonTouchEffect(freeFillButton());
        afterReal(GameController::Invokedelay, [this] { fillBar(true); });
    }

    // The offer is used up even if the video is cut short.
    static void OnBtnVideoClick() {
        ads().ShowRewardedVideo(AdPlacement::OnFireShopScreen);
        prefs::HasWatchedPartyModeVideo.set(1);
    }

    void onVideoWatched(AdPlacement placement) {
        if (placement == AdPlacement::OnFireShopScreen) analytics().Watch_video_location("gameplay_onfire");
        if (GamePlay::instance) fillBar(false);
    }

    void fillBar(bool isFromHelp) {
        close();
        touchGate().DisableTouchForDelay(settleLock);
        if (GamePlay::instance) dragonBar().barFillCall(isFromHelp);
    }

    void OnPlusCoinClick() {
        OpenShopscreen = true;
        close();
    }

    int CoinValueToFillbar = 25;
    bool OpenShopscreen = false;
    bool isCoinTap = true;
};
REGISTER_COMPONENT(s_ShopScreen_Gameplay);

}  // namespace
}  // namespace puffmere
