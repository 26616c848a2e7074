// The trophy tournament as the player sees it: the bar of the streak with its bronze, silver and gold marks and the
// boosters beside each, the trophy that a new mark wins, and the trophy that a level shows while it hands them out.
#include "core/constants.h"
#include "core/level_track.h"
#include "core/popup.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/window_stack.h"
#include "core/window_transition.h"
#include "engine/audio/audio.h"
#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "events/countdown.h"
#include "events/reward.h"
#include "map/episode_screen_manager.h"
#include "map/tournament_hooks.h"
#include "save/game_data_manager.h"
#include "screens/objective_row.h"
#include "tournaments/countdowns.h"
#include "tournaments/trophy/trophy_streak.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

const IntPref TrophyLoassPopup{"TrophyLoassPopup"};

constexpr float barEdge = 133;
constexpr std::array<std::string_view, 3> marks{"Bronge", "Silver", "Gold"};

// How full the bar stands at a streak: a tenth for the first win, then evenly to the top at five.
float fillOf(int count) { return count < 1 ? 0 : count == 1 ? 0.1f : 0.1f + 0.225f * static_cast<float>(count - 1); }

float edgeOf(float fill) { return -barEdge + 2 * barEdge * fill; }

// The trophy popups go when the tournament's time is over.
void closeWhenOver(Popup& popup) {
    popup.listen(TrophyTournamentManager::TrophyTournamentStartStopEvent, [&popup](bool running) {
        if (!running) popup.close();
    });
}

std::string trophyChild(int count) { return std::to_string(std::max(1, trophyOf(count))); }

class TrophyTournamentScreen : public Popup {
    void onCreate() override {
        touchGate().DisableTouchForDelay(2);
        if (TrophyLoassPopup.exists() && TrophyLoassPopup.get() == 0) {
            isLossScreen_ = true;
            TrophyLoassPopup.set(1);
        }
        if (prefs::TrophyTournamentPopup.get() == 0) {
            afterReal(1, [] { audio::play("TrophyWon"); });
            prefs::TrophyTournamentPopup.set(1);
        }
        onPress("btn-ok", [this] { close(); });
        onPress("btn-close", [this] { close(); });
        closeWhenOver(*this);
        for (const char* particles : {"BarFillParticle", "BarEmptyParticle"}) setShown(particles, false);
        if (isLossScreen_) return;

        TrophyTournamentManager& trophies = trophyTournament();
        if (profile().LastUnlockedLevel > Constants::TrophyTournamentMinlevel) status_ = trophies.GetTrophyStatus();
        if (trophies.TrophyStatusCount < 1) trophies.TrophyStatusCount = 0;
        setFill(fillOf(trophies.TrophyStatusCount));
        SetPowerOnScreen();
    }

    void onStart() override {
        if (isLossScreen_) return;
        TrophyTournamentManager& trophies = trophyTournament();
        if (trophies.TrophyStatusCount < status_)
            start(GreenBarAnim(), "GreenBarAnim");
        else if (status_ == 0 && trophies.TrophyStatusCount > 0)
            start(emptyBar());
    }

    void onDisable() override {
        if (EpisodeScreenManager* map = EpisodeScreenManager::instance.get())
            map->get<TournamentHooks>().isTrophyBtnPressed = false;
        trophyTournament().isfromEpisodeScreen = trophyTournament().isOpenBoostScreen = false;
    }

    void setFill(float fill) {
        part<Image>("greenBar").fill = fill;
        for (const char* particles : {"BarFillParticle", "BarEmptyParticle"}) part(particles).setXY({0, edgeOf(fill)});
    }

    // Beside each trophy the boosters that it brings, the highest kind first, and no line after the last.
    void SetPowerOnScreen() {
        const std::vector<RewardList>& groups = trophyTournament().CurrentTournamentDetails.reward;
        for (size_t trophy = 0; trophy < marks.size(); ++trophy) {
            Object& group = part(fmt::format("PowerContent/{}", trophy + 1));
            for (const Ref<Object>& child : group.children()) child->setActive(false);
            if (trophy >= groups.size()) continue;
            RewardList rewards = groups[trophy];
            std::ranges::sort(rewards, std::greater{}, [](const RewardDetails& reward) { return int(reward.Id); });
            Object* last = nullptr;
            for (const RewardDetails& reward : rewards) {
                const Ref<Object> slot = group.find(std::to_string(static_cast<int>(reward.Id)));
                if (!slot) continue;
                slot->show();
                slot->child("img-Power/Count").get<Text>().setText(fmt::format("x{}", reward.Value));
                slot->child("Line").show();
                last = slot.get();
            }
            if (last) last->child("Line").setActive(false);
            arrangeInRow(group, 14);
        }
    }

    Routine GreenBarAnim() {
        if (status_ <= 0) co_return;
        touchGate().DisableTouchForDelay(2.5f);
        const float target = fillOf(status_);
        trophyTournament().TrophyStatusCount = status_;
        co_await seconds(1);
        setShown("BarFillParticle", true);
        audio::play("TR_Barfill");
        Image& bar = part<Image>("greenBar");
        tweenValue(bar, bar.fill, target, 0.75f, [&bar](float fill) { bar.fill = fill; }).ease(Ease::OutSine);
        moveTo(part("BarFillParticle"), Vec2(0, edgeOf(target)), 0.75f).ease(Ease::OutSine);
        co_await seconds(0.75f);
        setShown("BarFillParticle", false);
        // A new trophy hands over to its reward.
        if (status_ != 1 && status_ != 3 && status_ != 5) co_return;
        audio::play("TrophyWon");
        co_await punchScale(part(marks[static_cast<size_t>(trophyOf(status_) - 1)]), Vec2(0.1f), 0.3f);
        touchGate().DisableTouchForDelay(1);
        co_await seconds(0.5f);
        windows().open("Prefabs/Popups/Trophy_Reward");
        close();
    }

    Routine emptyBar() {
        touchGate().DisableTouchForDelay(3);
        trophyTournament().TrophyStatusCount = 0;
        setShown("BarEmptyParticle", true);
        co_await seconds(2);
        audio::play("TrophyLost");
        Image& bar = part<Image>("greenBar");
        tweenValue(bar, bar.fill, 0, 1, [&bar](float fill) { bar.fill = fill; }).ease(Ease::OutSine);
        co_await moveTo(part("BarEmptyParticle"), Vec2(0, -barEdge), 1).ease(Ease::OutSine);
        setShown("BarEmptyParticle", false);
    }

    int status_ = 0;
    bool isLossScreen_ = false;
};
REGISTER_COMPONENT(TrophyTournamentScreen);

// A trophy's boosters go into a new level only: a player who has won the last level there is has none to play until
// more arrive.
bool noNewLevelWaits() {
    const int newest = profile().LastUnlockedLevel;
    const LevelData* record = gameData().levels.GetLevelData(newest);
    return newest >= levelCount(LevelTrack::Normal) && record && record->LevelScore > 0;
}

// The trophy that was just won, and its boosters flying out of it. Its line promises them for the next new level,
// and says so truly where every level is won.
class Trophy_Reward : public Popup {
    static constexpr std::array<std::string_view, 3> lines{"txt_CR_BonzeReward", "txt_CR_SilverReward",
                                                           "txt_CR_GoldReward"};

    void onCreate() override {
        touchGate().DisableTouchForDelay(1.71f);
        const int count = trophyTournament().TrophyStatusCount;
        if (count >= 1)
            setText("textRewad",
                    noNewLevelWaits() ? "txt_CR_RewardNoNewLevel" : lines[static_cast<size_t>(trophyOf(count) - 1)]);
        for (const Ref<Object>& trophy : part("trophyRoot").children())
            trophy->setActive(trophy->name == trophyChild(count));
        SetPowerContent(count);
        after(0.5f, [this] { StartAnimation(); });
        onPress("btn-ok", [this] { close(); }, {.delay = 0});
        closeWhenOver(*this);
    }

    // The boosters leave the trophy's bucket for the places of a row of as many, all at once.
    void SetPowerContent(int count) {
        const RewardList* rewards = trophyTournament().heldTrophyRewards();
        if (!rewards) return;
        const Ref<Object> bucket = part(fmt::format("trophyRoot/{}/bucket", trophyChild(count)));
        const Ref<Object> places = part("powerRoot").find(std::to_string(rewards->size()));
        for (size_t at = 0; at < rewards->size(); ++at) {
            const Ref<Object> icon = part("powerRoot").find(fmt::format("power{}Obj", at + 1));
            const Ref<Object> place = places ? places->find(fmt::format("power{}", at + 1)) : nullptr;
            if (!icon || !place) continue;
            icon->child("powerImage").get<Image>().setSprite(rewardSprite((*rewards)[at].Id));
            icon->setWorldPosition(bucket->worldPosition());
            start(powerPlaceAnimation(icon, bucket, place));
        }
    }

    Routine powerPlaceAnimation(Ref<Object> icon, Ref<Object> bucket, Ref<Object> place) {
        co_await seconds(1);
        bucket->child("crown_tournament_Fx").show();
        if (auto* cheer = part("trophyRoot").tryGet<Animator>()) cheer->trigger("cheer");
        icon->show();
        icon->scale = Vec2(0.3f);
        scaleTo(icon, 1, 0.5f).delay(0.1f).ease(Ease::InCubic);
        moveTo(icon, Vec2(place->worldPosition()), 0.6f).world().ease(Ease::Linear);
    }

    void StartAnimation() {
        setShown("Backparticle", true);
        start([]() -> Routine {
            co_await seconds(0.6f);
            audio::play("TrophyWon");
            co_await seconds(0.6f);
            audio::play("TournamentComplete");
        }());
    }
};
REGISTER_COMPONENT(Trophy_Reward);

// The trophy that a level shows while it hands out its boosters.
class Trophy_game : public Panel {
    void onCreate() override {
        touchGate().DisableTouchForDelay(1.71f);
        const int count = trophyTournament().TrophyStatusCount;
        for (const Ref<Object>& trophy : part("trophyRoot").children())
            trophy->setActive(trophy->name == trophyChild(count));
        after(0.5f, [this] { setShown("Backparticle", true); });
    }
};
REGISTER_COMPONENT(Trophy_game);

// The time that the trophy tournament has left.
class Trophy_TimerText : public Component {
    void onCreate() override {
        listen(TrophyTournamentManager::onTrophyTournamentTimerUpdateText,
               [this](const std::string& text) { object().get<Text>().setText(text); });
    }
    void onEnable() override { object().get<Text>().setText(countdownText(trophyTimer().TrophyTime)); }
};
REGISTER_COMPONENT(Trophy_TimerText);

// A marker that shows the trophy of the streak that the player has been shown.
class TrophySwitch : public Component {
    void onEnable() override {
        const int count = trophyTournament().TrophyStatusCount;
        object().get<Image>().setSprite(fmt::format("streak-trophy-{}", std::max(1, trophyOf(count))));
    }
};
REGISTER_COMPONENT(TrophySwitch);

}  // namespace
}  // namespace puffmere
