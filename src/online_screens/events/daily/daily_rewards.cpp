// The daily reward's screen: nine balloons, of which the player pops one, and the screen that shows a doubled prize.

#include "core/market.h"
#include "core/messages.h"
#include "core/popup.h"
#include "core/screen_roles.h"
#include "engine/audio/audio.h"
#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "engine/storage/preferences.h"
#include "events/daily/daily_prizes.h"
#include "events/daily/daily_reward_manager.h"
#include "events/reward_row.h"
#include "events/reward_share.h"
#include "locale/locale_text.h"
#include "services/adverts/ad_controller.h"
#include "services/analytics.h"

namespace puffmere {
namespace {

const IntPref ShownDailyRewardsHelp{"ShownDailyRewardsHelp"};
const IntPref FBDailySpinShare{"FBDailySpinShare"};

constexpr int boxCount = dailyPrizes.size();
constexpr int levelCompleteCoins = 10;
constexpr float missedPrizeScale = 0.9f;

std::string boxName(int box) { return fmt::format("Box-{}", box); }

// Powers come singly and have no label.
void showPrize(Object& item, GameRewardType prize, int coins) {
    // The coins matter only for a coin prize. A prize that is neither a power nor coins reads
    // "30m" when the next daily lives last half an hour, and otherwise gets the ordinary label for
    // one.
    item.show();
    showRewardKind(item, prize);
    if (isPower(prize)) return;
    auto& amount = item.get<LocaleText>("Amount");
    amount.object().show();
    if (prize == GameRewardType::Coin)
        amount.SetLocaleCountedTextID("txt_coins_TB", coins);
    else if (nextDailyLivesAreHalfHour())
        amount.SetLocaleString("30m");
    else
        showReward(item, {prize, 1});
}

void popIn(Object& object, float time = 0.35f) {
    object.show();
    // The exchange hands the object's present scale over as the target and sets it to zero to
    // start from, so an object designed at 0.9 grows back to 0.9. Call it on an object at rest: in
    // the middle of a tween it would take a half-grown scale as the target.
    scaleTo(object, std::exchange(object.scale, Vec2(0)), time).ease(Ease::OutBack);
}

// Keeps the balloons out of step.
class DailyRewardAnimation : public Component {
    void onEnable() override {
        // decorRng serves looks only; the prize itself is drawn from rng().
        after(decorRng().range(0.f, 0.75f), [this] {
            get<Animator>().speed = decorRng().range(1.f, 1.5f);
            get<Animator>().setEnabled(true);
        });
    }
};
REGISTER_COMPONENT(DailyRewardAnimation);

class DoubleDailyRewards : public Popup {
public:
    void show(GameRewardType earnedReward, Ref<Popup> beneath) {
        beneath_ = beneath;
        // The sum is used for coins alone; showPrize ignores it for the other prizes.
        showPrize(part("Prize"), earnedReward, manyDailyCoins + fewDailyCoins);
        scaleTo(part("powerbg"), 1, 0.5f).delay(0.1f).ease(Ease::OutBack);
        audio::play("rewardSound");
    }

    // The map must hear of the closing only when both have gone.
    void OnRemoveCalled() override {
        if (beneath_) windows().dismiss(beneath_->object());
        close();
    }

private:
    void onCreate() override {
        onPress("btn-great", [this] { OnRemoveCalled(); }, {.delay = 0.5f});
    }

    Ref<Popup> beneath_;
};
REGISTER_COMPONENT(DoubleDailyRewards);

class DailyRewards : public Popup {
    void onCreate() override {
        analytics().LogScreenName(ScreenName::daily_rewards);
        unlockBoostersReached();
        setShown("handParent", ShownDailyRewardsHelp.get() != 1);

        for (int box = 1; box <= boxCount; ++box) onClick(boxName(box), [this, box] { OnBoxpressed(box); });
        closeOn("btn-close");
        onPress("btn-double-rewards", [] { OnDoubleRewards(); });
        listen(AdMobController::OnAdVideoCompleted, [this](AdPlacement) { OnVideoCompleted(); });
        // A failed video removes the offer only if no other advert is ready, so the player may try
        // again.
        listen(AdMobController::OnAdVideoFailed, [this] {
            if (!canDouble()) setShown("btn-double-rewards", false);
        });

        auto& share = object().add<RewardShare>();
        onPress("btn-FB-share", [&share] {
            share.share("Received daily reward in Puffmere by Wendlow! Play now", "FREE DAILY REWARD");
        });
        listen(share.shared, [this] {
            FBDailySpinShare.set(1);
            setShown("btn-FB-share", false);
            after(0.2f, [this] { close(); });
        });
    }

    void onDestroy() override {
        // The lives alternate only when the screen goes. Until then the doubled prize and its
        // label still read the same half-hour setting as the first one. Without an earned prize
        // nothing alternates.
        if (earnedReward == GameRewardType::InfiniteLife) alternateDailyLives();
        // If the screen is destroyed while the balloons open, openBoxes does not reach its own
        // EnableTouch, and touch would stay off for the whole game.
        if (holdsGate_) touchGate().EnableTouch();
    }

    bool ignoresBack() const override { return holdsGate_; }
    static bool canDouble() { return ads().IsAdAvailable(AdPlacement::DailyReward); }

    void OnBoxpressed(int box) {
        ShownDailyRewardsHelp.set(1);
        // Not reset while the screen lives, so one balloon is all a player can pop; later taps end
        // here.
        if (std::exchange(isBoxPressed, true)) return;
        setShown("handParent", false);
        // The prize is drawn at the tap and does not depend on which balloon was chosen.
        start(openBoxes(box, rng().pick(dailyPrizePool())));
    }

    // The sequence after a tap: the balloon bursts at 0.65 s, the prize shows at 1.03 s and is
    // granted at 1.33 s, the buttons appear and the other balloons start at 1.83 s, and touch
    // returns at 3.03 s. Back is ignored for as long as the gate is held.
    Routine openBoxes(int chosen, GameRewardType prize) {
        holdsGate_ = true;
        touchGate().DisableTouch();
        instantiate("Rewards/DailyPin", part(boxName(chosen))).destroy(1);
        audio::play("dailyPinIntro");
        co_await seconds(0.6f);
        audio::play("dailyPinHit");
        co_await seconds(0.05f);

        popBalloon(chosen).get<Image>("box").setSprite("daily-tile-chosen");
        setShown("txt-TapGetReward", false);
        audio::play("rewardSound");
        co_await seconds(0.38f);
        reveal(part(boxName(chosen)), prize);
        co_await seconds(0.3f);
        grant(prize);
        co_await seconds(0.5f);

        EnableShareButton();
        start(openOtherBoxes(chosen, prize));
        co_await seconds(1.2f);
        // Lowered together with the release, so that onDestroy does not enable touch a second
        // time.
        holdsGate_ = false;
        touchGate().EnableTouch();
    }

    Object& popBalloon(int number) {
        Object& box = part(boxName(number));
        box.child("Balloon").hide();
        box.child("Burst").show();
        popIn(box.child("box"), 0.25f);
        return box;
    }

    static void reveal(Object& box, GameRewardType prize) {
        // In front of its neighbours, as the box is about to grow to 1.12 and would otherwise be
        // overlapped by them.
        box.moveToFront();
        showPrize(box.child("Prize"), prize, nextDailyCoins());
        popIn(box.child("Prize"));
        popIn(box.child("Light"));
        scaleTo(box, 1.12f, 0.4f).ease(Ease::OutBack);
    }

    // Right after a completed level the grant is 10 coins instead. The map's flag is used up by
    // that, and earnedReward stays empty, so this grant can be neither doubled nor counted as the
    // day's reward. With no map it is a normal daily reward.
    void grant(GameRewardType prize) {
        const Ref<MapScreen> map = controller().map;
        if (map && std::exchange(map->isFromLevelComplete, false))
            return grantRewards({{GameRewardType::Coin, levelCompleteCoins}});
        earnedReward = prize;
        dailyReward().DailyRewardCollected();
        grantDailyPrize(prize);
    }

    Routine openOtherBoxes(int chosen, GameRewardType prize) {
        int number = 0;
        for (const DailyPrize& missed : dailyPrizes) {
            if (missed.type == prize) continue;
            // Steps over the balloon already open: if 3 was chosen, the missed prizes go to 1, 2,
            // 4, 5 and so on. This fills the boxes exactly as long as each type occurs once in
            // dailyPrizes.
            if (++number == chosen) ++number;
            popBalloon(number).scale = Vec2(missedPrizeScale);
            // Each balloon sounds a little higher than the one before: number 4 plays at pitch
            // 1.2.
            audio::play("OtherBubbleOpen", {.pitch = 1 + 0.05f * static_cast<float>(number)});
            co_await seconds(0.1f);
            showPrize(part(boxName(number) + "/Prize"), missed.type, fewDailyCoins);
        }
        setText("Tomotrrow_text", decorRng().chance(0.5f) ? "txrDRTomorrow1" : "txrDRTomorrow2");
        popIn(part("Tomotrrow_text"));
    }

    void EnableShareButton() {
        popIn(part("btn-close"));
        // The doubling offer takes precedence; sharing is offered only when no advert is ready.
        setShown(canDouble() ? "btn-double-rewards" : "btn-FB-share", true);
        if (market().ISFACEBOOKAVAILABLE) popIn(part("Bottom-Panel"));
    }

    static void OnDoubleRewards() {
        // Nothing is granted here: the outcome comes back through the video listeners set up in
        // onCreate.
        if (isInternetAvailable())
            ads().ShowRewardedVideo(AdPlacement::DailyReward);
        else
            showNoConnection();
    }

    // Granted at once, so that closing the screen before the next one opens cannot lose it.
    void OnVideoCompleted() {
        // Needs a prize already granted as the daily reward, and doubles it once. The order of the
        // tests matters: without a prize, doubled_ is left untouched.
        if (!earnedReward || std::exchange(doubled_, true)) return;
        analytics().Watch_video_location("daily_rewards_double");
        grantDailyPrize(*earnedReward);
        setShown("btn-double-rewards", false);
        after(0.5f, [this] {
            // The opening may yield no screen, which costs only the display. This popup is passed
            // along so that the new one can dismiss it when it closes.
            const auto screen = windows().open<DoubleDailyRewards>("Prefabs/UIScreens/DoubleDailyRewards");
            if (screen) screen->show(*earnedReward, this);
        });
    }

    // Empty until the daily prize has been granted, which is how the doubling and onDestroy know
    // whether there was one.
    std::optional<GameRewardType> earnedReward;
    bool isBoxPressed = false;
    bool holdsGate_ = false;
    bool doubled_ = false;
};
REGISTER_COMPONENT(DailyRewards);

}  // namespace
}  // namespace puffmere
