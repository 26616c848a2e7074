// The seasonal episode's popups: its announcement, the lock before level 11, the preview of a gift on its map and
// the gift itself; and the small animated decorations of the season.
#include "map/seasonal_popups.h"
#include "core/constants.h"
#include "core/lives.h"
#include "core/market.h"
#include "core/messages.h"
#include "core/popup.h"
#include "core/profile.h"
#include "core/touch_gate.h"
#include "core/window_stack.h"
#include "engine/audio/audio.h"
#include "engine/core/version.h"
#include "engine/render/animator.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "events/theme_sale.h"
#include "locale/locale_manager.h"
#include "map/episode_screen_manager.h"
#include "save/game_data_manager.h"
#include "services/messaging.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

// The gifts and their message: the level, what each holds, and the seasonal character's text.
struct SeasonGift {
    ThemeReward reward;
    std::string_view level;
    std::string_view shown;
    std::string_view message;
    float lifeHours;
    std::initializer_list<GameRewardType> powers;
};
constexpr std::array<SeasonGift, 3> seasonGifts{{
    {ThemeReward::First, "10", "Rewards1", "christmasReward_msg_levels", 1, {GameRewardType::Bombstripe}},
    {ThemeReward::Second,
     "20",
     "Rewards2",
     "christmasReward_msg_levels",
     2,
     {GameRewardType::Bombstripe, GameRewardType::OnFire}},
    {ThemeReward::Third,
     "30",
     "Rewards3",
     "christmasReward_msg",
     4,
     {GameRewardType::Bombstripe, GameRewardType::Scissor, GameRewardType::OnFire}},
}};

const SeasonGift& giftOf(ThemeReward reward) { return seasonGifts.at(static_cast<size_t>(reward)); }

const IntPref SeasonCompleteCount{"SeasonCompleteCount"};
// A share that the network does not answer gives the popup back after this many seconds.
constexpr float shareWaitLimit = 10;
const IntPref FBDailySpinShare{"FBDailySpinShare"};

// The last gift of a season claimed: the first season and the third move the player between the push topics.
void completeSeason() {
    const int before = SeasonCompleteCount.get();
    SeasonCompleteCount.set(before + 1);
    if (before == 0) messaging().SubscribeTopics(Topics::Season_Event_1, Topics::NONE);
    if (before == 2) messaging().SubscribeTopics(Topics::Season_Event_3, Topics::Season_Event_1);
}

}  // namespace

// Leads into the seasonal map, once per version of the game and season.
class s_Christmaspopup : public Popup {
    void onCreate() override {
        onPress("btn-ok", [this] { OnOkClick(); }, {.lock = 0.6f});
        closeOn("btn-close", {.lock = 0.6f});
    }

    void onStart() override {
        setText("txt-main-msg", "christmasholidays_msg", "30");
        IntPref(
            fmt::format("AppUpdated_{}_{}", gameData().specialLevels.DefaultSpecialModecategory, engine::appVersion()))
            .set(1);
    }

    void OnOkClick() {
        close();
        if (profile().LastUnlockedLevel <= Constants::SpecialEventUnlockLevels) {
            windows().open("Prefabs/Popups/p_ChristmasLockedpopup");
            return;
        }
        if (const Ref<Object> map = Object::findActive("EpisodeScreen"))
            if (auto* screen = map->tryGet<EpisodeScreenManager>()) screen->ChristmasThemeStart();
    }
};
REGISTER_COMPONENT(s_Christmaspopup);

// What a gift of the seasonal map holds, before it is reached.
void ChristmasRewardClicked::onCreate() { closeOn("btn-close", {.lock = Press::untilReopened}); }

void ChristmasRewardClicked::onStart() { SetRewards(); }

void ChristmasRewardClicked::SetRewards() {
    const SeasonGift& gift = giftOf(reward);
    // The same placeholder as the announcement's, so that neither shows a stray mark.
    setText("txt-main-msg", "christmasholidays_msg", std::string(gift.level));
    for (const SeasonGift& each : seasonGifts)
        setShown(fmt::format("reward{}", static_cast<int>(each.reward) + 1), &each == &gift);
}
REGISTER_COMPONENT(ChristmasRewardClicked);

// A gift of the seasonal map, reached. It is granted in the frame after the map marks it given (the opener names the
// gift once the popup is made), so that leaving the game while the present opens loses nothing; the present shows
// it 2.5 s later.
void s_ChristmasRewardPopup::onCreate() {
    closeOn("btn-close", {.lock = Press::untilReopened});
    onPress("btn-HWFBShare", [this] { OnShareClick(); }, {.lock = 0.7f});
    listenWhileLive(FacebookHelper::OnFBDisplayScreen, [this] {
        if (session().isSpecialEpisodeOpen) after(1, [this] { SetPostImage(); });
    });
}

void s_ChristmasRewardPopup::onStart() {
    if (sounds().isMusicEnabled()) audio::play("reward");
    touchGate().DisableTouchForDelay(3.2f);
    grant();
    setShown("PopupBox", false);
    after(2.5f, [this] { EnablePopupReward(); });
    after(3.2f, [this] { EnablePopup(); });
}

void s_ChristmasRewardPopup::grant() {
    if (std::exchange(granted_, true)) return;
    const SeasonGift& gift = giftOf(reward);
    for (const GameRewardType power : gift.powers) gameData().game.addPower(power, 1);
    lives().SetInfiteLife(gift.lifeHours * secondsPerHour);
    if (reward == ThemeReward::Third) completeSeason();
}

void s_ChristmasRewardPopup::EnablePopupReward() {
    Object& shown = part(giftOf(reward).shown);
    shown.setActive(true);
    shown.scale = Vec2{0};
    scaleTo(shown, 1, 0.3f).ease(Ease::Linear);
}

void s_ChristmasRewardPopup::EnablePopup() {
    setShown("Gift_reward", false);
    setShown("PopupBox", true);
    setText("txt-Title", "christmasReward_title");
    setText("txt-main-msg", giftOf(reward).message);
    if (sounds().isMusicEnabled()) audio::play("PopupSound");
}

void s_ChristmasRewardPopup::OnShareClick() {
    if (!isInternetAvailable()) return showFacebookConnectFailed();
    FacebookHelper& facebook = FacebookHelper::Instance();
    if (!facebook.isUserLoggedIn())
        return facebook.Login([this, life = life()](bool loggedIn) {
            if (life && !loggedIn) StopLoadingIndicator();
        });
    StartLoadingIndicator();
    touchGate().DisableTouchForDelay();
    after(0.5f, [this] { SetPostImage(); });
}

void s_ChristmasRewardPopup::SetPostImage() {
    FacebookHelper& facebook = FacebookHelper::Instance();
    if (!facebook.isUserLoggedIn()) return;
    facebook.PostMessageDialog(market().FBSTORELINK, GetLocaleString("txtFbHlownMsg"),
                               facebook.FBPost_Image_Path + "banner_special.jpg", GetLocaleString("txtFbHlownTitle"),
                               [this, life = life()](bool shared) {
                                   if (life) OnShareAnswered(shared);
                               });
}

void s_ChristmasRewardPopup::OnShareAnswered(bool shared) {
    StopLoadingIndicator();
    if (!shared) return;
    FBDailySpinShare.set(1);
    part<Button>("btn-HWFBShare").interactable = false;
    setShown("btn-HWFBShare/img-disable", true);
    after(0.2f, [this] { close(); });
}

void s_ChristmasRewardPopup::StartLoadingIndicator() {
    if (LoadingBar) return;
    LoadingBar = &instantiate("Prefabs/Popups/LoadingBar", object());
    afterReal(
        shareWaitLimit,
        [this] {
            touchGate().EnableTouch();
            StopLoadingIndicator();
        },
        "StartThresholdTimer");
}

void s_ChristmasRewardPopup::StopLoadingIndicator() {
    cancelCalls("StartThresholdTimer");
    if (LoadingBar) LoadingBar->destroy();
    LoadingBar = {};
}
REGISTER_COMPONENT(s_ChristmasRewardPopup);

// The seasonal character waves a star every sixteen seconds.
class Santa2StarAnim : public Component {
    void onEnable() override { start(loop()); }
    Routine loop() {
        for (;;) {
            co_await seconds(1);
            if (auto* anim = object().tryGet<Animator>()) anim->play("whistle");
            if (sounds().isSoundEnabled()) audio::play("santa-whistle");
            co_await seconds(15);
        }
    }
};
REGISTER_COMPONENT(Santa2StarAnim);

// The seasonal character cheers a level's stars: three, two or one, and for anything else nothing.
class SantaStarAnim : public Component {
public:
    void SantaAnim(int stars) {
        burst();
        if (sounds().isSoundEnabled()) audio::play("santa-blast");
        start(StartAnimation(stars));
    }

private:
    // The burst leaves by itself once it has faded.
    void burst() {
        Object& sparks = instantiate("Particles/christmas/SantaChange", object());
        sparks.setXY({0, 0});
        fadeTo(sparks, 0, 1.2f).thenDestroy();
    }

    Routine StartAnimation(int stars) {
        co_await seconds(0.5f);
        for (const std::string_view pose : {"1StarAnim", "2StarAnim", "3StarAnim", "IdleAnim"})
            if (const Ref<Object> child = object().find(pose)) child->setActive(false);
        if (stars < 1 || stars > 3) co_return;
        const Ref<Object> pose = object().find(fmt::format("{}StarAnim", stars));
        if (!pose) co_return;
        pose->setActive(true);
        if (stars != 3) co_return;
        co_await seconds(2);
        burst();
        pose->setActive(false);
    }
};
REGISTER_COMPONENT(SantaStarAnim);

// A thumbs-up that bobs for a second, then rests for two.
class SantaThumbAnim : public Component {
    void onStart() override { rest_ = object().position; }
    void onEnable() override { start(loop()); }
    Routine loop() {
        co_await seconds(1);
        for (;;) {
            moveBy(object(), {0, -0.05f * 100}, 0.25f).ease(Ease::Linear).pingPong().named("bob");
            co_await seconds(1);
            stopTweens(object(), "bob");
            object().position = rest_;
            co_await seconds(2);
        }
    }
    Vec3 rest_{0};
};
REGISTER_COMPONENT(SantaThumbAnim);

// A deal's badge rocks for ten seconds, then rests upright for five.
class ShopDealAnimation : public Component {
    void onEnable() override { start(loop()); }
    Routine loop() {
        for (;;) {
            object().rotation = -8;
            rotateTo(object(), 8, 2).ease(Ease::Linear).pingPong().named("rock");
            co_await seconds(10);
            stopTweens(object(), "rock");
            object().rotation = 0;
            co_await seconds(5);
        }
    }
};
REGISTER_COMPONENT(ShopDealAnimation);

}  // namespace puffmere
