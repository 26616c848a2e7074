#include "shop/store/inapp_success.h"

#include "board/objectives/arcs.h"
#include "core/back_routing.h"
#include "core/wallet.h"
#include "engine/audio/audio.h"
#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "locale/locale_manager.h"
#include "services/adverts/banner.h"

namespace puffmere {
namespace {

constexpr float entranceTime = 0.8f;
constexpr int flyingCoins = 8;
constexpr float coinInterval = 0.03f;
// Fanned out and low, so that it stays inside the box.
constexpr Arc flight{{-1.4f, 0}, {1.4f, 0.6f}};
constexpr float afterCoins = 1.2f;
constexpr float badgeBeat = 0.8f;
constexpr float beforeRise = 0.4f;
constexpr float riseTime = 1.5f;
constexpr float risenHeight = 210;

}  // namespace

struct InappSuccess::Show {
    std::string_view type;
    std::string_view message;
    // What rises out of the present. Without one, coins fly.
    std::string_view container = {};
    std::string_view trigger = "coins";
    // From the trigger to the burst of the present.
    float burstAfter = 1.5f;
    std::string_view burstSound = "coinSplash";
};

REGISTER_COMPONENT(InappSuccess);

void InappSuccess::onCreate() {
    // It is not on the stack itself yet.
    beneath_ = windows().PeekWindow();
    closeOn("btn-ok", {.lock = Press::untilReopened});
}

void InappSuccess::onDisable() {
    if (beneath_ && windows().PeekWindow() == beneath_) OnCloseButtonPressed();
}

void InappSuccess::showPurchase(std::string_view InappType, int coins) {
    static constexpr Show shows[] = {
        {"coin", "txt_thanksForPurchase"},
        {"Video", "txtYouGotFreeCoins"},
        {"ThemeSpecial", "txt_thanksForPurchase"},
        {"balloon", "txt_gotDoubleBalloons", "balloonContainer", "balloon", 0.6f, "balloonSplash"},
        {"time", "txt_gotExtraTime", "timeContainer", "time", 0.6f, "balloonSplash"},
        {"RemoveAds", "txt_gotRemoveAds", "removeAdsContainer"},
    };
    // The balance before the purchase, which the flying coins fill up to the balance after it: by less than the coins
    // where they paid first what the ledger owed, from none, as no balance is ever shown below none.
    CoinValue = std::max(wallet().coins() - coins, 0);
    CoinToAdd = wallet().coins() - CoinValue;
    showBalance(CoinValue);

    const Show* show = std::ranges::find(shows, InappType, &Show::type);
    if (show == std::end(shows)) {
        finished_ = true;
        return;
    }
    touchGate().DisableTouch();
    setShown("btn-ok", false);
    setShown("common_elements", show->trigger == "coins");
    setText("msg", show->message, groupDigits(coins));
    afterReal(1.4f, [] { audio::play("GiftSound"); });
    if (show->type == "time") afterReal(3.4f, [] { audio::play("timePopped"); });
    start(StartCoinAnimation(*show));
}

Routine InappSuccess::StartCoinAnimation(Show show) {
    co_await realSeconds(entranceTime);
    part<Animator>("gift_reward_tap").trigger(show.trigger);
    co_await realSeconds(show.burstAfter);
    audio::play(show.burstSound);
    part<Animator>("Guide").trigger("LoopAnimationClap");

    if (show.container.empty()) {
        co_await inlined(sendCoins());
        if (show.type == "ThemeSpecial") {
            co_await realSeconds(badgeBeat);
            sendBadges();
            co_await realSeconds(badgeBeat);
        }
        co_await realSeconds(afterCoins);
    } else {
        co_await realSeconds(beforeRise);
        raise(show.container);
        if (show.type == "RemoveAds" && banner().isBannerDownloaded) banner().callRemoveAds();
    }

    finished_ = true;
    touchGate().EnableTouch();
    setShown("btn-ok", true);
    scaleTo(part("btn-ok"), 0, 0.35f).reversed().ease(Ease::OutBack).realTime();
}

Routine InappSuccess::sendCoins() {
    for (int sent = 0; sent < flyingCoins; ++sent) {
        Object& coin = part("CoinImage").clone();
        coin.name = "FlyingCoin";
        coin.show();
        flyInArc(coin, Vec2(part("Coinbar/Icon").worldPosition()), flight);
        start(OnAnimationComplete(coin));
        co_await realSeconds(coinInterval);
    }
}

Routine InappSuccess::OnAnimationComplete(Ref<Object> coin) {
    co_await realSeconds(flight.timeToTravel);
    const bool last = ++count == flyingCoins;
    CoinValue += CoinToAdd / flyingCoins;
    // The last one brings the true balance, the rest of the division in it.
    showBalance(last ? wallet().coins() : CoinValue);
    audio::play("coinCollect");
    coin->get<Image>().setEnabled(false);
    coin->child("Sparkle").setActive(last);
    coin->destroy(last ? 1.5f : 0.5f);
}

void InappSuccess::sendBadges() const {
    const Vec2 aboveBar = Vec2(part("Coinbar").worldPosition()) + Vec2(0, 1.5f);
    for (const std::string_view badge : {"lifeBadge", "powerBadge"}) {
        setShown(badge, true);
        flyInArc(part(badge), aboveBar, flight);
    }
}

void InappSuccess::raise(std::string_view container) const {
    setShown(container, true);
    scaleTo(part(container), 1, riseTime).realTime();
    moveYTo(part(container), risenHeight, riseTime).realTime();
}

void InappSuccess::showBalance(int balance) const { setString("Coinbar/Amount", groupDigits(balance)); }

}  // namespace puffmere
