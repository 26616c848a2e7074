/*
 * Shows the result of a won level and leads on to the next one. onEnable closes the touch gate,
 * counts the win for the tournaments and starts a chain of routines: flash, celebration, stars,
 * prompts, and finally the buttons. SetDataToXml records the win and fills win_, which the later
 * links of that chain and the next button read, so it must run before the flash is over. The gate
 * stays closed until the chain's last step gives it a time limit.
 */
#include "screens/results/level_complete.h"

#include "board/flow/result_animations.h"
#include "board/game_play.h"
#include "board/objectives/tournament_counters.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/level_track.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "locale/locale_manager.h"
#include "screens/boost/loading_boost.h"
#include "screens/objective_row.h"
#include "screens/social/post_level.h"
#include "services/adverts/banner.h"
#include "services/analytics.h"
#include "services/prompts/rate_us.h"
#include "services/review.h"
#include "tournaments/countdowns.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

constexpr float flashIn = 0.5f;
constexpr float flashOut = 1;
constexpr float celebrationDelay = 0.6f;
constexpr float leaderboardDelay = 0.5f;
constexpr float reviewDelay = 0.1f;
constexpr float musicDelay = 4;
// The stars are left to be looked at for this long, and again while the buttons arrive.
constexpr float starsRest = 1;
constexpr float buttonsEntrance = 0.35f;
constexpr float rowGap = 16;
constexpr std::string_view gameCompletePath = "Prefabs/Popups/p_GameComplete";

}  // namespace

REGISTER_COMPONENT(LevelComplete);

// FB_PostLevel is added here because SetDataToXml, the share button and the star routine all fetch
// it later.
void LevelComplete::onCreate() {
    ResultPanel::onCreate();
    object().add<FB_PostLevel>();
    onPress("btn-close", [this] { OnCloseClick(); });
    onPress("btn-next", [this] { OnNextClick(); });
    onPress("btn-rateUs", OpenApplicationReviewPage, {.delay = 0.5f});
    onPress("btn-FBShare", [this] { get<FB_PostLevel>().share(); });
}

void LevelComplete::onEnable() {
    ResultPanel::onEnable();
    analytics().LogScreenName(currentLevelTrack() == LevelTrack::Event ? ScreenName::level_10_levelcomplete
                                                                       : ScreenName::level_complete);
    // No time limit is given here; CallStartAnimation sets one when the stars and prompts are
    // through.
    touchGate().DisableTouch();
    countForTournaments();

    const LevelTrack track = currentLevelTrack();
    setText("img-TitleBox/txt-Title", "txt_levelComplete", currentLevel(track));
    // Hidden on the last level of a track, where OnNextClick would ask for a level that does not
    // exist.
    setShown("btn-next", currentLevel(track) < levelCount(track));
    showSideButton(firstSideButton());
    start(StartAnimation());

    sounds().stopBackgroundMusic();
    after(musicDelay, [] { sounds().ChangeBGSound(false); });
    if (!banner().isBannerDownloaded) banner().RequestBanner();
}

// Puts away what the celebration switched on, so that the next opening starts from the plain
// panel. The flash may still be fading at this point, hence the stopped tweens.
void LevelComplete::onDisable() {
    ResultPanel::onDisable();
    for (const std::string_view name : {"design_box", "Fireworks", "img-newScore"}) setShown(name, false);
    stopTweens(part("WhiteBG"));
}

// The rating is handed to FB_PostLevel here, ahead of the sharing prompts. In the special episode
// the boss is ignored, so the girl's animation is shown even if the level's facts name one.
void LevelComplete::SetDataToXml(const LevelCompleteData& result) {
    const LevelFacts facts = LevelFacts::ofOpenLevel();
    win_ = recordWin(result, facts.movesLeft);
    showAd = DoShowInterestitialAds(session().LevelNo);
    get<FB_PostLevel>().ratings = win_.stars;

    const BossMode boss = session().isSpecialEpisodeOpen ? BossMode::None : facts.boss;
    showBoss(boss);
    setShown("GirlAnimation", boss == BossMode::None);
}

// Before the result is saved, while the level is still the newest of its track.
void LevelComplete::countForTournaments() const {
    if (tournamentTimer().TournamentRemainingTime > 0) blastTournament().isFirstLevelCompleted = true;
    // Without a running GamePlay nothing is added to the tournaments, but the totals below are
    // still written.
    const TournamentCounters::Counted counted =
        GamePlay::instance ? tournamentCounters().addToTournaments() : TournamentCounters::Counted{};

    setShown("BlastContainer", counted.blast);
    setShown("StarContainer", counted.stars);
    setString("BlastContainer/Text", groupDigits(blastTournament().TournamentTotalScore));
    setString("StarContainer/Text", groupDigits(starTournament().TournamentTotalScore));
    arrangeInRow(part("Tournaments"), rowGap);
}

// The choice is remembered because EnableMainBG passes it to finalSideButton, which may replace
// it. The row is arranged after the visibility changes, as hidden buttons take up no room in it.
void LevelComplete::showSideButton(SideButton button) {
    sideButton_ = button;
    setShown("btn-FBShare", button == SideButton::Share);
    setShown("btn-rateUs", button == SideButton::RateUs);
    arrangeInRow(part("Buttons"), rowGap);
}

void LevelComplete::OnNextClick() {
    controller().isCalledFromLevelCompletedNext = true;
    goToLevel(win_.level + 1);
}

// The panel is revealed when the white is at its fullest, after 0.5 seconds. The fade back takes 1
// second and is not awaited: the celebration begins 0.6 seconds into it, about 1.1 seconds after
// the start.
Routine LevelComplete::StartAnimation() {
    part("Buttons").scale = Vec2(0);
    part("WhiteBG").opacity = 0;
    co_await fadeTo(part("WhiteBG"), 1, flashIn).ease(Ease::Linear);

    setShown("design_box", true);
    fadeTo(part("WhiteBG"), 0, flashOut).ease(Ease::Linear);
    co_await seconds(celebrationDelay);
    EnableMainBG();
}

void LevelComplete::EnableMainBG() {
    setShown("Fireworks", true);
    // The badge is lettered like a sticker, and has no room for other languages.
    setShown("img-newScore", win_.newBest && localeManager().currentLocale() == Locales::EN);
    // Friends' scores are the map's levels': a themed level or a tournament's of the same number is another level.
    if (currentLevelTrack() == LevelTrack::Normal)
        after(leaderboardDelay, [this] { setShown("server_leaderboard", true); });
    showSideButton(finalSideButton(sideButton_, win_.localRetry == 0));
    countUpScore(win_.score);
    start(CallStartAnimation());
}

// The stars are awaited, so review, sharing and congratulation cannot cover them while they play.
// In the level creator all the prompts are skipped and just the gate and the buttons follow.
Routine LevelComplete::CallStartAnimation() {
    co_await part<s_StarAnimation>("background/Star").StartStarAnimation(win_.stars);
    if (!GameEditor::withCreator) {
        if (reviews().dueReview(session().LevelNo)) LaunchNativeRate();
        co_await seconds(starsRest);
        if (currentLevelTrack() == LevelTrack::Normal) get<FB_PostLevel>().BragFriend();
        // The congratulation on the first win of the map's last level takes the place of the episode's share prompt.
        if (wonEveryLevel()) windows().open(gameCompletePath);
        get<FB_PostLevel>().offerSharing();
    }
    touchGate().DisableTouchForDelay(starsRest);
    // The delay is 1 - 2 * 0.35 = 0.3 seconds and the entrance takes 0.35, so the buttons stand
    // still at 0.65, a little before the gate opens at 1.
    scaleTo(part("Buttons"), 1, buttonsEntrance).delay(starsRest - 2 * buttonsEntrance).ease(Ease::OutBack).realTime();
}

// Replaying the last level is not a first win, so the congratulation does not open again for it.
bool LevelComplete::wonEveryLevel() const {
    return currentLevelTrack() == LevelTrack::Normal && win_.firstWin && win_.level == levelCount(LevelTrack::Normal);
}

// Success is read when the delay ends, not when it begins, so a request that succeeds in between
// still counts.
void LevelComplete::LaunchNativeRate() {
    after(reviewDelay, [] {
        if (reviews().isRequestSuccess) reviews().LaunchReviewFlow();
    });
}

// The panel hides only once the booster popup is open; otherwise the player would be left with
// neither. LastScreen tells the popup that a result lies beneath it.
void LevelComplete::OnRetryClick() {
    const Ref<LoadingBoost> boost = windows().open<LoadingBoost>(LoadingBoost::templatePath);
    if (!boost) return;
    boost->LastScreen = LoadingBoost::Opener::Result;
    object().hide();
}

void LevelComplete::startGamePlay() {
    screens().PopScreeen();
    // The panel removes itself only if the level screen was spawned, and a moment later, so that
    // the new screen is already up.
    if (screens().SpawnUIScreen(screenNames::level)) after(0.1f, [this] { screens().DespawnUIScreen(object()); });
}

// Back leads to the editor for a level under construction, and does nothing in normal play.
void LevelComplete::OnBackClick() {
    if (GameEditor::withCreator) loadScene("GameEditor");
}

// The preference is set even if the popup does not open. Location is moved from last, after the
// comparison that needs it.
void LevelComplete::ShowRatePopup(std::string Location) {
    if (Location == "gamecomplete") prefs::GameCompleteShow.set(1);
    if (const auto popup = windows().open<s_RateUs>(s_RateUs::templatePath)) popup->Location = std::move(Location);
}

bool LevelComplete::IsRateShow() { return !rateUsWasRefusedLately(); }

}  // namespace puffmere
