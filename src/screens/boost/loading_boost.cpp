/*
 * Runs the booster popup from its opening to the start of the level. Opening it builds the loadout
 * and the attempt, and the buttons are drawn from these and redrawn after each pick. The play
 * button, a finished video and creator mode all lead to OnPlayButtonPressed, which starts the play
 * routine: it takes a life, shows the loading panel, hands the boosters to chosenBoosters and
 * opens the level. Closing goes through leave instead. playbuttonPressed separates the two ways
 * out, since once it is set the popup can no longer be left or started again.
 */
#include "screens/boost/loading_boost.h"

#include "backend/video_offer.h"
#include "core/back_routing.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/level_track.h"
#include "core/lists.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "events/reward.h"
#include "save/game_data_manager.h"
#include "screens/boost/boost_helps.h"
#include "screens/boost/booster_button.h"
#include "screens/boost/loading_tips.h"
#include "screens/boost/objective_preview.h"
#include "screens/objective_row.h"
#include "services/analytics.h"
#include "shop/screens/shop_screen.h"
#include "social/facebook_helper.h"
#include "social/friend_progress.h"
#include "social/server_data_manager.h"
#include "tournaments/level/event_run.h"

namespace puffmere {
namespace {

constexpr float leaderboardDelay = 0.5f;
constexpr float pickTime = 0.2f;
constexpr float tipTime = 2;
constexpr float runPictureFade = 2.1f;
constexpr float panelFade = 0.2f;
constexpr float boosterGap = 12;
constexpr float buttonGap = 20;

bool onEventTrack() { return currentLevelTrack() == LevelTrack::Event; }

void fetchFriendsScores() {
    // Scores already fetched for this level are not requested again, but the callback runs either
    // way.
    if (!contains(ServerDataManager::Instance().lstFetchedLevelNo, session().LevelNo))
        GetUserFriendsLevelsScore(session().LevelNo);
    FacebookHelper::Instance().CallOnLevelScoreFetched();
}

}  // namespace

REGISTER_COMPONENT(LoadingBoost);

BoostHelps& LoadingBoost::helps() const { return get<BoostHelps>(); }

bool LoadingBoost::DisableVideoHelp() { return helps().DisableVideoHelp(); }

void LoadingBoost::onCreate() {
    instance = this;
    analytics().LogScreenName(onEventTrack() ? event_run::boostScreen() : ScreenName::boost_screen);
    // Clears the boosters of the level before, which would otherwise be carried into this one. It
    // has to precede showTrophy, which fills in part of it.
    chosenBoosters = {};
    session().isRescueUsed = 0;
    if (!session().isSpecialEpisodeOpen) sounds().ChangeBGSound(true);
    // Friends' scores are the map's levels': a themed level or a tournament's of the same number is another level.
    if (currentLevelTrack() == LevelTrack::Normal) {
        fetchFriendsScores();
        // Play may be pressed within this half second, and the leaderboard must not appear over
        // the loading panel then.
        after(leaderboardDelay, [this] { setShown("server_leaderboard", !playbuttonPressed); });
    }
    // Comes before the loadout is built, because a booster that is still locked gets no row in it.
    unlockBoostersByProgress();
    loadout_.emplace();
    attempt_.emplace();

    // Comes first because it sets isBossMode, which decides the boosters offered and the prize
    // pictured on the video button.
    showLevel();
    showBoosters();
    if (onEventTrack()) event_run::boostScreenOpened(session().CurrentEventLevelNo);
    offerVideo();
    showTrophy();
    wireButtons();
}

void LoadingBoost::onStart() {
    // Creator mode starts at once, and the flag this sets keeps the helps from being queued.
    if (GameEditor::withCreator) OnPlayButtonPressed();
    if (!playbuttonPressed) helps().begin(attempt_->isStuckWithoutBoosters());
}

void LoadingBoost::onDisable() {
    // After play the level's music goes on; only leaving without playing switches it back.
    if (!playbuttonPressed && !session().isSpecialEpisodeOpen) sounds().ChangeBGSound(false);
    if (doOpenShopScreen) s_ShopScreen::open(object().name);
}

void LoadingBoost::wireButtons() {
    // Locked boosters are wired too; their taps end in OnPowerButtonClicked, which finds no row.
    for (const BoosterInfo& booster : boosterTable)
        onClick(boosterButtonName(booster.id), [this, id = booster.id] { OnPowerButtonClicked(id); });
    onClick("btn-play", [this] { OnPlayBtnClicked(); });
    onClick("btn-close", [this] { OnCloseButtonClicked(); });
    onClick("btn-video", [this] { OnWatchVideoBtnClicked(); });
    onPress("btn-coins", [this] { leaveForShop(); }, {.delay = 0});
    listenForVideo(*this, [this](AdPlacement placement) { onVideoCompleted(placement); });
}

void LoadingBoost::showLevel() {
    const event_run::Title title = onEventTrack() ? event_run::levelTitle(session().CurrentEventLevelNo)
                                                  : event_run::Title{"txt_level", currentLevel(currentLevelTrack())};
    if (title.counted)
        setCounted("img-TitleBox/txt-Title", title.id, title.number);
    else
        setText("img-TitleBox/txt-Title", title.id, title.number);
    if (const std::optional<LevelPreview> preview = ReadLevel()) {
        isBossMode = preview->boss != BossMode::None;
        showPreview(part("ObjectiveBox"), *preview);
    }
}

void LoadingBoost::showBoosters() {
    for (const BoosterInfo& booster : boosterTable) {
        Object& button = part(boosterButtonName(booster.id));
        showBooster(button, booster, loadout_->row(booster.id));
        button.setActive(isBoosterOffered(booster.id, session().LevelNo, isBossMode));
    }
    arrangeInRow(part("PowerContainer"), boosterGap);
}

void LoadingBoost::UpdatePowerCount(GameRewardType booster) {
    // Rewards that are not boosters are ignored. isPower is asked first, so that powerInfo is only
    // called for a power.
    if (!isPower(booster) || !powerInfo(booster).isBooster) return;
    loadout_->refresh(booster);
    showBoosters();
}

void LoadingBoost::offerVideo() {
    // Needs the first booster of the table to be unlocked as well as an advert to be ready.
    setShown("VideoOffer", loadout_->row(boosterTable.front().id) && ads().IsAdAvailable(AdPlacement::BoostScreen));
    // Matches drawFreeBooster, whose usual gift on a boss level is the dart.
    if (isBossMode) part<Image>("btn-video/Prize").setSprite(rewardSprite(GameRewardType::Dartboost));
    arrangeInRow(part("ButtonContainer"), buttonGap);
}

void LoadingBoost::showTrophy() {
    std::optional<TrophyBonus> bonus = trophyBonus();
    if (!bonus) return;
    chosenBoosters.trophyPowerDataToSend = std::move(bonus->boosters);
    Object& Trophy = part("btn-play/Trophy");
    // The cups are named by number, so for trophy 2 only the child called "2" is shown.
    for (const Ref<Object>& cup : Trophy.children()) cup->setActive(cup->name == std::to_string(bonus->trophyNumber));
    Trophy.show();
}

void LoadingBoost::OnPowerButtonClicked(GameRewardType booster) {
    if (!touchGate().isTouchAvailable()) return;
    touchGate().DisableTouchForDelay();
    // With the video help open, a tap only closes it. The booster help closes too, but there the
    // tap goes on to pick the booster.
    if (helps().DisableVideoHelp()) return;
    helps().endBoosterHelp();

    const powerDetails* row = loadout_->row(booster);
    if (!row) return;
    Object& button = part(boosterButtonName(booster));
    if (auto* attention = button.tryGet<Animator>()) attention->stop();
    // The row still holds the state before the tap, so its negation is what the tap is about to
    // do.
    playBoosterTap(button, !row->isSelected);
    // Captures the id and not the row, because a refresh during the wait may move or remove rows.
    afterReal(pickTime, [this, booster] {
        if (loadout_->toggle(booster) == BoosterLoadout::Pick::ShortOfCoins) return leaveForShop();
        showBoosters();
    });
}

void LoadingBoost::OnPlayBtnClicked() {
    if (!touchGate().isTouchAvailable() || helps().DisableVideoHelp()) return;
    press(*this, part("btn-play"), [this] { OnPlayButtonPressed(); }, {.delay = 0});
}

void LoadingBoost::OnCloseButtonClicked() {
    if (!touchGate().isTouchAvailable() || helps().DisableVideoHelp()) return;
    // Cancelled before the press plays, or a help appearing meanwhile would make leave refuse.
    helps().cancelPending();
    press(*this, part("btn-close"), [this] {
        // leave returns false if it only ended a help; the popup then stays and the controller is
        // not told of a close.
        if (leave() && LastScreen == Opener::Pause) controller().closeFromBoost = true;
    });
}

void LoadingBoost::OnWatchVideoBtnClicked() {
    const auto watch = [this] {
        watchVideo(part("VideoOffer"), AdPlacement::BoostScreen);
        arrangeInRow(part("ButtonContainer"), buttonGap);
    };
    if (!press(*this, part("btn-video"), watch)) return;
    // Unlike the other buttons, this one does not give up its tap to the video help, which points
    // at this very button.
    helps().cancelPending();
    helps().DisableVideoHelp();
}

void LoadingBoost::onVideoCompleted(AdPlacement placement) {
    // A video that finishes once the level is starting changes nothing, as the boosters may
    // already be handed over.
    if (playbuttonPressed) return;
    chosenBoosters.freePower = loadout_->drawFreeBooster(isBossMode);
    OnPlayButtonPressed();
    gameData().statistics.UpdateFreePowerInLevel(1, true);
    analytics().LogScreenName(ScreenName::boost_freepower);
    if (placement == AdPlacement::BoostScreen)
        analytics().Watch_video_location(onEventTrack() ? event_run::boostVideoLocation() : "boost_normal");
}

bool LoadingBoost::leave() {
    // Ending an open help uses up the attempt to leave, so it takes a second one to close the
    // popup.
    if (playbuttonPressed || helps().endAny()) return false;
    helps().cancelPending();
    setShown("common_elements", false);
    setShown("server_leaderboard", false);
    close();
    if (LastScreen == Opener::Result) OnCloseButtonPressed();
    if (LastScreen == Opener::Pause) leaveLevel();
    return true;
}

void LoadingBoost::OnPlayButtonPressed() {
    // The first press wins; a second would take another life and open the level twice.
    if (std::exchange(playbuttonPressed, true)) return;
    helps().cancelPending();
    helps().endAny();
    start(play());
}

Routine LoadingBoost::play() {
    // Touch stays off until the last line of the routine, so an early exit added in between would
    // have to enable it again.
    touchGate().DisableTouch();
    co_await seconds(GameController::Invokedelay);

    touchGate().DisableTouch();
    payForPlay();
    for (const std::string_view name : {"PopupBox", "server_leaderboard", "common_elements"}) setShown(name, false);
    Object& thisLoading = part("LoadingIndicator");
    if (onEventTrack())
        showRunPicture(thisLoading);
    else
        SetLoadingTip(thisLoading, loadingTips().chooseTip());
    thisLoading.show();
    co_await seconds(tipTime);

    // Stock is taken only after the tip, just before the level opens. A game ended during those
    // two seconds has paid its life but keeps the boosters it had in stock.
    handOverBoosters();
    if (onEventTrack()) event_run::levelStarted(session().CurrentEventLevelNo);
    openLevel();
    fadeTo(part("LoadingIndicator"), 0, panelFade).ease(Ease::Linear).realTime();
    touchGate().EnableTouch();
}

// An event level's loading shows its kind's picture, fading as the level comes.
void LoadingBoost::showRunPicture(const Object& panel) {
    const Ref<Object> picture = panel.findDeep(event_run::loadingPicture());
    if (!picture) return;
    // Restored to full before each showing, since the fade leaves the picture at 0.1. At 2.1 s the
    // fade slightly outlasts the 2 s tip.
    picture->get<Image>().tint = Rgba(1, 1, 1, 1);
    picture->opacity = 1;
    picture->show();
    fadeTo(picture, 0.1f, runPictureFade).ease(Ease::Linear);
}

void LoadingBoost::handOverBoosters() {
    chosenBoosters.powerDataToSend = loadout_->consume();
    // Counts after consume has filled the list: two picked boosters and a free one make 3. The
    // trophy's boosters are left out.
    attempt_->begin(static_cast<int>(chosenBoosters.powerDataToSend.size()) + chosenBoosters.freePower.has_value());
}

// The level goes on the stack before this popup leaves its own, or the map would take that as its cue for the next.
void LoadingBoost::openLevel() {
    Ref<Object> beneath;
    if (LastScreen == Opener::EpisodeScreen) beneath = Object::findActive(screenNames::map);
    // The result screen is popped before the level is pushed, or the pop would take the level
    // itself.
    if (LastScreen == Opener::Result) beneath = screens().UIPool->find(screens().PopScreeen());

    screens().SpawnUIScreen(screenNames::level);
    screens().PushScreen(screenNames::level);
    setShown("BackLay", false);
    close();
    // The screen beneath goes last, when the level is already there to take its place.
    screens().DespawnUIScreen(beneath);
}

}  // namespace puffmere
