// Two popups that hand out a small reward. They work wherever their templates are shown; no screen opens one yet.
#include "board/setup/move_reduction.h"
#include "core/popup.h"
#include "core/preference_keys.h"
#include "engine/audio/audio.h"
#include "engine/render/image.h"
#include "events/reward.h"
#include "locale/locale_manager.h"
#include "save/game_data_manager.h"
#include "shop/booster_screen.h"

namespace puffmere {
namespace {

using enum GameRewardType;

// All other videos earn the strongest booster that suits the level.
constexpr int drawEvery = 4;

// Nothing while the boosters to draw from are all locked.
std::optional<GameRewardType> getPowerToGiveonWatchVideo(bool isBossMode) {
    const GameData& game = gameData().game;
    const GameRewardType strongest = isBossMode ? Dartboost : Plusbomb;
    if (prefs::freePowerCounter.add() % drawEvery != 0 && game.getPowerStatus(strongest)) return strongest;

    std::vector candidates{Movesplus, Bombstripe, OnFire};
    std::erase_if(candidates, [&game](GameRewardType booster) { return !game.getPowerStatus(booster); });
    return candidates.empty() ? std::nullopt : std::optional(rng().pick(candidates));
}

std::string boosterName(GameRewardType booster) {
    static const std::map<GameRewardType, std::string_view> names{{Movesplus, "txt_moves"},
                                                                  {Bombstripe, "txtBoostPowerStripeBomb"},
                                                                  {OnFire, "txt_shopExtraTime"},
                                                                  {Dartboost, "helpBoss5"},
                                                                  {Plusbomb, "helpPowerPlusTitle"}};
    std::string name = GetLocaleString(names.at(booster));
    // That one is a caption elsewhere.
    if (booster == Movesplus && !name.empty() && name.front() >= 'A' && name.front() <= 'Z') name.front() += 'a' - 'A';
    return name;
}

// Shows the booster that a video has earned, then starts the level from the booster screen beneath.
class s_watchVideo : public Popup {
public:
    void OnRemoveCalled() override {
        if (playButtonPressed) close();
    }

private:
    void onCreate() override {
        onPress("btn-okwatchVideo", [this] { OnWatchVideoClick(); }, {.lock = Press::untilReopened});
        onPress("btn-close-powerpurchase", [this] { OnRemoveCalled(); });
    }

    void onEnable() override { controller().isGamePaused = true; }
    void onDisable() override { controller().isGamePaused = false; }
    void onStart() override { start(showResult()); }

    Routine showResult() {
        const auto freePowerId =
            getPowerToGiveonWatchVideo(BoosterScreen::instance && BoosterScreen::instance->isBossMode);
        if (!freePowerId) {
            close();
            co_return;
        }
        co_await seconds(0.4f);
        audio::play("blastPartSound");
        part<Image>("img-power").setSprite(rewardSprite(*freePowerId));
        scaleTo(part("img-power-icon-bg"), 1, 0.8f).ease(Ease::OutBack);
        setShown("blastEffect", true);
        setShown("img-power-icon-bg-default", false);
        co_await seconds(0.3f);

        setText("txt-Title", "txtThanksWatch");
        setText("txt-powerdetails", "txtWatchVideo2", boosterName(*freePowerId));
        setShown("btn-okwatchVideo", true);
        setShown("btn-close-powerpurchase", false);
        playButtonPressed = false;
    }

    void OnWatchVideoClick() {
        close();
        if (BoosterScreen::instance) BoosterScreen::instance->OnPlayButtonPressed();
    }

    // False while the result is on show, which only the OK button ends.
    bool playButtonPressed = true;
};
REGISTER_COMPONENT(s_watchVideo);

// Adds moves to the next level. It cannot be left unclaimed.
class s_ExtraMoves : public Popup {
public:
    void OnRemoveCalled() override {}

private:
    static constexpr int extraMoves = 3;

    void onCreate() override {
        setCounted("txt-main-msg", "txt_extraMovesMsg", extraMoves);
        onPress("btn-claim", [this] {
            prefs::isExtraMovesClaimed.set(extraMoves);
            close();
        });
    }
};
REGISTER_COMPONENT(s_ExtraMoves);

}  // namespace
}  // namespace puffmere
