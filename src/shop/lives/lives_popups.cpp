/*
 * Builds both popups on RefillPopup, which sells the refill, redraws on each tick of s_Energy and
 * checks twice a second whether it can close. Where the next screen depends on the button pressed,
 * the button sets a flag and closes; onDisable() reads the flag, so it must be set before close().
 * s_noLifeLeft adds a video, a request to friends and the pausing of the game, and
 * s_wantMoreEnergy a row of hearts. The two open functions choose the template that fits the ads
 * or the language.
 */
#include "shop/lives/lives_popups.h"

#include "backend/video_offer.h"
#include "board/game_play.h"
#include "board/input_gate.h"
#include "core/game_editor.h"
#include "core/lives.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/screen_roles.h"
#include "core/wallet.h"
#include "engine/render/image.h"
#include "engine/storage/safe_file.h"
#include "locale/locale_manager.h"
#include "save/game_data_manager.h"
#include "services/analytics.h"
#include "services/promotions/more_games.h"
#include "shop/lives/energy.h"
#include "shop/screens/shop_screen.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

constexpr float refreshInterval = 0.5f;

bool buyRefill(int price) {
    // Stays alive until the return, so it spans the payment, the refill and the statistics.
    const FileBatch together;
    // Nothing below runs unless the coins were taken, so a failed payment leaves the lives alone.
    if (!wallet().spend(price)) return false;
    lives().setEnergy(Lives::Full_Energy);
    gameData().statistics.UpdateLifeCoinSpentInLevel(price);
    analytics().LogVirtualCurrencySpent(VirtualCurrency::Coin, VirtualItem::Life, price);
    return true;
}

// It shows the countdown, sells the refill, and closes by itself once the player has `enough` lives.
class RefillPopup : public Popup {
protected:
    explicit RefillPopup(int enough) : enough_(enough) {}

    // The label and the charge both use this value, so they cannot differ.
    void configure(const Markup& markup) override { markup.read("coinsToRefill", coinsToRefill); }

    void onCreate() override {
        setString("btn-reloadlife/Amount", std::to_string(coinsToRefill));
        onPress("btn-reloadlife", [this] { OnReloadClick(); });
        onPress("btn-coins", [this] { leaveForShop(); });
        listenWhileLive(s_Energy::Instance().ticked, [this] { showLives(); });
        every(refreshInterval, refreshInterval, [this] { closeIfRefilled(); }, {}, Clock::Real);
        showLives();
    }

    virtual void showLives() const { setString("txt-timer", s_Energy::Instance().txtDisplayTime()); }

    bool doOpenShopScreen = false;

private:
    bool isRefilled() const { return lives().Energy() >= enough_; }

    void closeIfRefilled() {
        // A life may come by itself during the video, whose own life would go with the popup.
        if (isRefilled() && touchGate().isTouchAvailable() && !ads().isVideoUnderWay()) close();
    }

    void OnReloadClick() {
        // The last life may have come while the button was going down.
        if (lives().Energy() >= Lives::Full_Energy) return close();
        if (!buyRefill(coinsToRefill)) return leaveForShop();
        close();
        lives().callEnergyRefilledPopUp();
    }

    void leaveForShop() {
        doOpenShopScreen = true;
        close();
    }

    int enough_;
    int coinsToRefill = 10;
};

class s_noLifeLeft : public RefillPopup {
public:
    s_noLifeLeft() : RefillPopup(Lives::EnergyDecuctionSlot) {}

private:
    void onCreate() override {
        RefillPopup::onCreate();
        onPress("btn-close", [this] {
            // Tells the player's own closing from every other way out; only this one may bring up
            // other games.
            isPressCloseButton = true;
            close();
        });
        onPress("btn-video", [this] { watchVideo(part("btn-video"), AdPlacement::LifeScreen); });
        onPress("btn-fbaskfriend", [this] { OnFBAskFriendClick(); }, {.lock = Press::untilReopened});
        listenForVideo(*this, [this](AdPlacement placement) { onVideoWatched(placement); });

        // The template stacks the buttons on offer and grows the box by a row for each one more.
        setShown("btn-fbaskfriend", market().ISFACEBOOKAVAILABLE && market().EnableFacebookFriendList);
    }

    // The popup can also open without a running board, so the input gate is touched only when
    // GamePlay::instance exists. onDisable() undoes both steps.
    void onEnable() override {
        analytics().LogScreenName(ScreenName::nolife_screen);
        controller().isGamePaused = true;
        if (GamePlay::instance) inputGate().DisableGameInput();
    }

    void onDisable() override {
        controller().isGamePaused = false;
        if (GamePlay::instance) inputGate().EnableGameInput();
        if (GameEditor::withCreator) return;
        if (doOpenShopScreen)
            s_ShopScreen::open("noLifeLeft");
        else if (isPressCloseButton)
            suggestOtherGames();
    }

    void onVideoWatched(AdPlacement placement) {
        // An answer that arrives after the popup has left the windows grants nothing.
        if (!windows().contains(object())) return;
        // Capped, since a life may also have come by itself during the video.
        lives().setEnergy(std::min(lives().Energy() + 1, Lives::Full_Energy));
        if (const Ref<MapScreen> map = controller().map; map && map->live()) {
            // Set before the moves are added, so that addThreeMoves() finds it already set.
            map->isFromWatchVideo = true;
            map->addThreeMoves();
        }
        close();
        gameData().statistics.UpdateTotalAdSeenInLevel();
        if (placement == AdPlacement::LifeScreen) analytics().Watch_video_location("life_screen");
    }

    // Three cases: offline shows a failure note, a player who is not logged in gets only the
    // login, and a logged-in player goes on to the friend picker. The popup closes in the last
    // case alone.
    void OnFBAskFriendClick() {
        FacebookHelper& facebook = FacebookHelper::Instance();
        if (!isInternetAvailable()) {
            touchGate().DisableTouchForDelay();
            showFacebookConnectFailed();
        } else if (!facebook.isUserLoggedIn()) {
            facebook.Login([](bool) { touchGate().DisableTouchForDelay(1); });
        } else {
            close();
            touchGate().DisableTouchForDelay(0.6f);
            // Over the map, the map dims behind the picker, which takes the dimming away when it closes.
            if (const Ref<Object> map = Object::findActive("EpisodeScreen"))
                if (const Ref<Object> backdrop = map->findDeep("Help_BlackBG")) backdrop->show();
            windows().open("Prefabs/Popups/p_FBAskLife");
        }
    }

    // Once in a run.
    static void suggestOtherGames() {
        // Offers other games only to a player with no lives left who is online and has not had the
        // offer yet.
        if (lives().Energy() > 0 || prefs::isShowSpotAdsEnergy.get() != 0 || !isInternetAvailable()) return;
        prefs::isShowSpotAdsEnergy.set(1);
        if (const Ref<MapScreen> map = controller().map) map->AddDetailsInPopupList(NewMoreGamesScreen::queueEntry());
    }

    bool isPressCloseButton = false;
};
REGISTER_COMPONENT(s_noLifeLeft);

class s_wantMoreEnergy : public RefillPopup {
public:
    // Closes by itself only at a full set; until then each new life just redraws the hearts.
    s_wantMoreEnergy() : RefillPopup(Lives::Full_Energy) {}

private:
    void onCreate() override {
        RefillPopup::onCreate();
        closeOn("btn-close");
    }

    void onEnable() override { analytics().LogScreenName(ScreenName::morelife_screen); }

    void onDisable() override {
        if (doOpenShopScreen) s_ShopScreen::open("WantMoreLife");
    }

    // Each of the two templates shows one of the labels.
    void showLives() const override {
        RefillPopup::showLives();
        const int count = lives().Energy();
        setText("txt-youHave", "txt_youHave", count);
        setString("txt-energy", std::to_string(count));
        // With 3 lives, hearts 0 to 2 are full and the rest empty, so "Hearts" needs
        // Lives::Full_Energy children.
        for (int heart = 0; heart < Lives::Full_Energy; ++heart)
            part("Hearts").child(heart).get<Image>().setSprite(heart < count ? "shop-heart" : "shop-heart-empty");
    }
};
REGISTER_COMPONENT(s_wantMoreEnergy);

}  // namespace

void openNoLifeLeft() {
    // Asked once, at opening: a video that becomes available later does not change the template.
    const bool video = ads().IsAdAvailable(AdPlacement::LifeScreen);
    windows().open(video ? "Prefabs/Popups/p_NoLifeLeft_ad" : "Prefabs/Popups/p_NoLifeLeft");
}

void openWantMoreEnergy() {
    // English has a template of its own; every other locale shares the second.
    const bool english = localeManager().currentLocale() == Locales::EN;
    windows().open(english ? "Prefabs/Popups/p_WantMoreEnergy" : "Prefabs/Popups/p_WantMoreEnergy_New");
}

}  // namespace puffmere
