// The level tournament's popups on the map: its start, its rewards, its completion, the rematch that follows and
// the end of its time; and the question, in one of its levels, whether to give the level up.
#include "backend/video_offer.h"
#include "core/lives.h"
#include "core/market.h"
#include "core/popup.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "core/sound_switches.h"
#include "core/wallet.h"
#include "core/window_stack.h"
#include "core/window_transition.h"
#include "engine/audio/audio.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "events/countdown.h"
#include "events/reward_row.h"
#include "events/reward_share.h"
#include "locale/locale_manager.h"
#include "locale/locale_text.h"
#include "map/episode_screen_manager.h"
#include "map/tournament_hooks.h"
#include "online_screens/tournaments/level_tournament_status.h"
#include "screens/episode_level_data.h"
#include "screens/quit_level.h"
#include "screens/results/rescue_rules.h"
#include "services/analytics.h"
#include "shop/lives/lives_button.h"
#include "tournaments/countdowns.h"
#include "tournaments/level/level_tournament_keys.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

bool isRunOfFive() { return TournamentManager::Instance().isActive(TournamentTypes::Level_5); }

EpisodeScreenManager* theMap() { return EpisodeScreenManager::instance.get(); }

// The booster screen of the level just won stays under the completion; it goes without a transition of its own.
void dropBoostScreenBeneath() {
    const std::string top = windows().PeekWindowName();
    if (top == "LevelTournament_5_Boost" || top == "LevelTournament_10_Boost") windows().PopWindow();
}

constexpr float coinFlightDelay = 1;
constexpr float coinInterval = 0.05f;
constexpr int flyingCoins = 10;
constexpr float lifeFlightDelay = 1.15f;
constexpr float lifeFlightTime = 2;
constexpr float sparkleLife = 1;
constexpr std::string_view completionShareText =
    "I got some awesome prizes for completing the latest special event in Puffmere. Want some rewards of your own? "
    "Come join me!";

// The status popups shrink a long row of rewards more than the rematch does.
float statusRowScale(size_t rewards) { return rewards >= 6 ? 0.6f : rewards == 5 ? 0.78f : 1; }
float rematchRowScale(size_t rewards) { return rewards > 6 ? 0.7f : rewards >= 5 ? 0.78f : 1; }

// The row, shrunk as a whole by that much; its template keeps it as wide on the screen.
void showRewardRow(Object& row, const RewardList& rewards, float scale) {
    row.scale = Vec2(scale);
    showRewards(row, rewards);
    // One hour is "1 hr", more are "hrs".
    for (const RewardDetails& reward : rewards)
        if (reward.Id == GameRewardType::InfiniteLife)
            if (const Ref<Object> item = row.findDeep(rewardName(reward.Id)))
                item->get<LocaleText>("Amount").SetLocaleFormattedTextID(
                    reward.Value <= 1 ? "txt_2Hourstext" : "txt_HoursLife", placeholder, std::to_string(reward.Value));
}

// Infinite lives are shown last.
RewardList shownOrder(RewardList rewards) {
    std::ranges::stable_partition(
        rewards, [](const RewardDetails& reward) { return reward.Id != GameRewardType::InfiniteLife; });
    return rewards;
}

}  // namespace

// The start popup, the rewards popup and the completion popup: the template says which.
void LevelTournament_Status::configure(const Markup& markup) {
    markup.read("IsCompletePopup", IsCompletePopup);
    markup.read("IsRewardsDisplayPopup", IsRewardsDisplayPopup);
}

void LevelTournament_Status::onCreate() {
    const LevelTournamentManager& manager = levelTournament();
    rewards_ = shownOrder(manager.CurrentTournamentDetails.rewards);
    CurrentActiveType = manager.CurrentTournamentDetails.tournamentType;
    showRewardRow(part("Rewards"), rewards_, statusRowScale(rewards_.size()));
    if (IsCompletePopup) {
        part<Text>("btn-Coins/Amount").setText(groupDigits(wallet().coins()));
        offerShare();
        closeOn("btn-ok");
        closeOn("btn-close", {.delay = 0.5f});
        return;
    }
    prefs::LevelTournamentPopupShown.set(1);
    if (!IsRewardsDisplayPopup)
        analytics().LogScreenName(isRunOfFive() ? ScreenName::level_5_start : ScreenName::level_10_start);
    closeOn("btn-close");
    onPress("btn-ok", [this] {
        if (IsRewardsDisplayPopup) return close();
        StartTournament();
    });
}

// Only now is it on the window stack: the grant, the counting and the choice of a repeat happen once.
void LevelTournament_Status::onStart() {
    if (!IsCompletePopup) return;
    if (sounds().isSoundEnabled()) audio::play("TournamentComplete");
    const int totalCoins = wallet().coins();
    const bool repeats = levelTournament().CompleteTournament();
    setShown("txt-repeat", repeats);
    if (CurrentActiveType == TournamentTypes::None) return;
    // What was granted flies to where it is kept.
    for (const RewardDetails& reward : rewards_) {
        const Ref<Object> item = part("Rewards").findDeep(rewardName(reward.Id));
        if (!item) continue;
        if (reward.Id == GameRewardType::Coin) start(StartCoinAnimation(item, totalCoins, reward.Value));
        if (reward.Id == GameRewardType::InfiniteLife) start(StartLifeAnimation(item));
    }
}

Routine LevelTournament_Status::StartCoinAnimation(Ref<Object> item, int totalCoins, int coinsToAdd) {
    co_await seconds(coinFlightDelay);
    const Ref<Object> landing = part("btn-Coins/Icon");
    for (int coin = 1; coin <= std::min(coinsToAdd, flyingCoins); ++coin) {
        if (!item) co_return;
        Object& flying = item->child("Icon").clone(item->parent()->parent());
        flying.get<Image>().setSprite("coin");
        flying.scale = Vec2(1);
        flying.setWorldPosition(item->child("Icon").worldPosition());
        scaleTo(flying, 0.5f, 0.3f);
        moveTo(flying, Vec2(landing->worldPosition()), 0.5f)
            .world()
            .then(this, [this, coin, totalCoins, flown = Ref(flying)] {
                sparkleAt(part("btn-Coins/Icon"));
                if (wallet().coins() >= totalCoins + coin)
                    part<Text>("btn-Coins/Amount").setText(groupDigits(totalCoins + coin));
                if (sounds().isSoundEnabled()) audio::play("coinCollect");
                if (flown) flown->destroy();
            });
        co_await seconds(coinInterval);
    }
    co_await seconds(0.5f);
    part<Text>("btn-Coins/Amount").setText(groupDigits(wallet().coins()));
}

Routine LevelTournament_Status::StartLifeAnimation(Ref<Object> item) {
    co_await seconds(lifeFlightDelay);
    if (!item) co_return;
    Object& life = part("LifeAnim").clone(object());
    life.scale = Vec2(1);
    life.setWorldPosition(item->child("Amount").worldPosition());
    life.show();
    co_await moveTo(life, Vec2(part("EnergyRoot/img-heart/txt-Energy").worldPosition()), lifeFlightTime)
        .world()
        .ease(Ease::InOutSine);
    sparkleAt(part("EnergyRoot/img-heart/txt-Energy"));
    part<Text>("EnergyRoot/img-heart/txt-Energy").setText("\u221e");
    if (sounds().isSoundEnabled()) audio::play("LifeAnimEndSound");
    life.destroy();
    part<s_EnergyButton>("EnergyRoot").CheckForInfinteEnergy();
    for (const std::string_view shown : {"EnergyRoot/InfiteEnergy", "EnergyRoot/img-heart/infinteEnergyIcon"})
        setShown(shown, true);
    for (const std::string_view hidden : {"EnergyRoot/NormalEnergy", "EnergyRoot/img-heart/txt-Energy"})
        setShown(hidden, false);
}

void LevelTournament_Status::sparkleAt(const Object& where) {
    Object& sparkle = part("coinPaticle").clone(object());
    sparkle.setWorldPosition(where.worldPosition());
    sparkle.show();
    sparkle.destroy(sparkleLife);
}

// Only a completion is worth telling; without the social network there is no one to tell.
void LevelTournament_Status::offerShare() {
    setShown("Bottom-Panel", market().ISFACEBOOKAVAILABLE);
    auto& share = object().add<RewardShare>();
    share.delayWhenLoggedIn = 0;
    share.delayAfterLogin = 1;
    share.offlineTitle = "txt_error";
    onPress("Bottom-Panel/btn-share",
            [this, &share] {
                share.share(
                    std::string(completionShareText),
                    std::string(CurrentActiveType == TournamentTypes::Level_5 ? "Dadida Duzuvu" : "Zizudedu Ravuz"));
            },
            {.delay = 0.5f});
    listen(share.shared, [this] {
        part("Bottom-Panel/btn-share").hide();
        close();
    });
}

void LevelTournament_Status::onDisable() {
    if (IsCompletePopup) {
        if (EpisodeScreenManager* map = theMap()) {
            EpisodeData._currentEpisodeNumber = 0;
            map->runStateManager();
        }
        dropBoostScreenBeneath();
        levelTournament().AfterCompletion();
    } else if (!IsRewardsDisplayPopup && !entered_) {
        if (EpisodeScreenManager* map = theMap()) map->get<TournamentHooks>().CheckForTournamentPopup();
    }
}

void LevelTournament_Status::StartTournament() {
    entered_ = true;
    levelTournament().StartTournamentLevels();
    close();
    if (EpisodeScreenManager* map = theMap()) {
        EpisodeData.Resetdata();
        map->runStateManager();
    }
}

REGISTER_COMPONENT(LevelTournament_Status);

namespace {

// The tournament's time is over.
class LevelTournament_closed : public Popup {
    void onCreate() override {
        const TournamentTypes type = levelTournament().CurrentTournamentDetails.tournamentType;
        if (type != TournamentTypes::None) levelTournament().InvokeTournamentCloseEvent(type);
        setShown("img_level5", type == TournamentTypes::Level_5);
        setShown("img_Level10", type != TournamentTypes::Level_5);
        closeOn("btn-ok");
        closeOn("btn-close");
    }

    void onDisable() override {
        EpisodeScreenManager* map = theMap();
        if (!map || !map->object().active()) return;
        levelTournament().StopTournament();
        EpisodeData._currentEpisodeNumber = 0;
        EpisodeData.Resetdata();
        map->runStateManager();
        dropBoostScreenBeneath();
    }
};
REGISTER_COMPONENT(LevelTournament_closed);

// The next round waits: its countdown, and a video that starts it at once.
class LevelTournament_Rematch : public Popup {
    void onCreate() override {
        const RewardList rewards = shownOrder(levelTournament().CurrentTournamentDetails.rewards);
        showRewardRow(part("Rewards"), rewards, rematchRowScale(rewards.size()));
        const bool video = ads().IsAdAvailable(AdPlacement::ReMatchEvent);
        setText("txtReward", video ? "txtOr" : "txtCollectRewards");
        setShown("btn-video", video);
        setShown("btn-ok", !video);
        onPress("btn-video", [this] { watchVideo(part("btn-video"), AdPlacement::ReMatchEvent); });
        // Any video that ends while this is open ends the rest; only its own counts as the rematch's.
        listenForVideo(*this, [](AdPlacement placement) {
            const bool own = placement == AdPlacement::ReMatchEvent;
            if (own) {
                analytics().Watch_video_location(isRunOfFive() ? "rematch_levelevent_5" : "rematch_levelevent_10");
                analytics().Repeat_Level_Event_Unlocked("video", isRunOfFive() ? "level_5" : "level_10");
            }
            levelTournament().UnlockRepeatByVideo(own);
            analytics().LogScreenName(ScreenName::boost_freepower);
        });
        // It goes when the wait is over, by itself or by the video.
        listen(LevelTournamentManager::OnLevelTournamentRepeatModeTimerUpdateEvent, [this](const std::string&) {
            if (levelTournament().RemainingTime_Repeat() < 1 && !std::exchange(isclose_, true)) {
                touchGate().DisableTouchForDelay();
                close();
            }
        });
        closeOn("btn-ok");
        closeOn("btn-close");
    }

    bool isclose_ = false;
};
REGISTER_COMPONENT(LevelTournament_Rematch);

// Giving a level up loses it: a run of five starts over, a run of ten counts a try.
class LevelTournament_QuitConfirmLevel : public QuitLevelQuestion {
    static constexpr float answerDelay = 0.5f;
    static constexpr float gateOpenBy = 1.5f;

    void onCreate() override {
        onPress("btn-yes",
                [this] {
                    get<WindowTransition>().doAddRemoveTransition = false;
                    afterReal(answerDelay, [this] {
                        // A template may have the map offer the level again straight away.
                        if (IsRetryCalled && theMap()) EpisodeData._callBoostScreen = true;
                        DoExitFromGame();
                    });
                },
                {.delay = 0});
        onPress("btn-no",
                [this] {
                    touchGate().DisableTouch();
                    afterReal(answerDelay, [this] {
                        if (windows().PeekWindow() == &object()) return close();
                        // Under another popup nothing closes, and the touch must not stay locked.
                        touchGate().EnableTouch();
                    });
                },
                {.delay = 0});
        afterReal(gateOpenBy, [] { touchGate().EnableTouch(); });
    }

    void configure(const Markup& markup) override { markup.read("IsRetryCalled", IsRetryCalled); }

    void DoExitFromGame() {
        close();
        if (controller().level) giveUpLevel();
    }

    bool IsRetryCalled = false;
};
REGISTER_COMPONENT(LevelTournament_QuitConfirmLevel);

// The countdowns' labels.
template <Event<const std::string&>& updates>
class CountdownLabel : public Component {
    void onCreate() override {
        listen(updates, [this](const std::string& text) { object().template get<Text>().setText(text); });
    }
    void onEnable() override { object().template get<Text>().setText(countdownText(seconds())); }
    virtual double seconds() const = 0;
};

class LevelTournament_TxtTimer : public CountdownLabel<LevelTournamentManager::OnLevelTournamentTimerUpdateEvent> {
    double seconds() const override { return levelTournamentTimer().RemainingTime; }
};
REGISTER_COMPONENT(LevelTournament_TxtTimer);

class LevelTournament_TxtTimer_Repeat
    : public CountdownLabel<LevelTournamentManager::OnLevelTournamentRepeatModeTimerUpdateEvent> {
    double seconds() const override { return levelTournamentTimer_Repeat().RemainingTime_Repeat; }
};
REGISTER_COMPONENT(LevelTournament_TxtTimer_Repeat);

// How many levels of the run are left.
class LevelTournamentTextSetter : public Panel {
    void onEnable() override {
        after(0.2f, [this] { SetText(); });
    }

    void SetText() {
        const LevelTournament& details = levelTournament().CurrentTournamentDetails;
        if (!TournamentManager::Instance().isLevelTournamentRunning() || details.empty()) return;
        const int left = details.totalLevels - profile().Event_LastUnlokedLevel + 1;
        if (left >= 1) setText("txtLevel", "txtEvent_LevelLeft", left);
    }
};
REGISTER_COMPONENT(LevelTournamentTextSetter);

}  // namespace
}  // namespace puffmere
