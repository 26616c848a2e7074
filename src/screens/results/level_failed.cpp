// The screen of a lost level: why it was lost, what was left to do, and the way to another try.
#include "board/flow/result_roles.h"
#include "board/game_play.h"
#include "board/outcome.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "engine/audio/audio.h"
#include "events/offers.h"
#include "screens/episode_level_data.h"
#include "screens/objective_row.h"
#include "screens/results/result_panel.h"
#include "screens/results/result_recorder.h"
#include "services/adverts/interstitial.h"
#include "services/analytics.h"

namespace puffmere {
namespace {

constexpr std::string_view BGSound = "music-loss";
constexpr std::string_view robotReason = "txt_BalloonBot_hint2";
constexpr float sidePanelDelay = 0.55f;

std::string_view reasonText(LevelFailedCase failure, bool timed) {
    if (failure == LevelFailedCase::RanOut) return "txt_levelfailreason2";
    if (timed) return "txt_levelfailreason1";
    return failure == LevelFailedCase::NoShuffle ? "txt_levelfailreason3" : robotReason;
}

class LevelFailed : public ResultPanel, public ResultScreen<LevelFailedData> {
    void onCreate() override {
        ResultPanel::onCreate();
        // A tournament's loss lets its close button settle for half a second first.
        const float closeDelay = currentLevelTrack() == LevelTrack::Event ? 0.5f : 0;
        onPress("btn-close", [this] { OnCloseClick(); }, {.delay = closeDelay});
        onPress("btn-retry", [this] { OnRetryButton(); });
    }

    void onEnable() override {
        ResultPanel::onEnable();
        if (currentLevelTrack() == LevelTrack::Event) {
            // A tournament's loss, of either kind, is its own screen; the map's level of that number lost nothing.
            analytics().LogScreenName(ScreenName::level_10_levelfailed);
            EpisodeData._callBoostScreen = false;
        } else {
            analytics().LogScreenName(ScreenName::level_failed);
            analytics().LevelFailed(session().LevelNo);
        }
        playBgSound();
        if (!session().isSpecialEpisodeOpen) after(sidePanelDelay, [this] { AfterServerLeaderboardPosition(); });
    }

    void onDisable() override {
        ResultPanel::onDisable();
        setShown("OfferScreen-LevelComplete", false);
    }

    void SetDataToXml(const LevelFailedData& result) override {
        const LevelFacts facts = LevelFacts::ofOpenLevel();
        recordLoss(result, facts.movesLeft);

        setText("img-TitleBox/txt-Title", "txt_levelFailed", currentLevel(currentLevelTrack()));
        showReason(result, facts);
        countUpScore(result.score);
        touchGate().EnableTouch();
        showAd = interstitial().IsAdAvailable();
    }

    // The stage holds one of three: the robot that got away, the boss, or the guide with what was left to do.
    void showReason(const LevelFailedData& result, const LevelFacts& facts) const {
        const LevelFailedCase failure = GamePlay::instance ? outcome().levelFailedCase : LevelFailedCase::RanOut;
        const std::string_view reason = reasonText(failure, facts.timed);
        const bool robot = reason == robotReason;
        const bool guide = !robot && facts.boss == BossMode::None;

        setText("txtReason", reason);
        setShown("background/robot", robot);
        showBoss(robot ? BossMode::None : facts.boss);
        setShown("GirlContainer", guide);
        setShown("ObjBox", guide);
        setShown("ScoreContainer", result.objectives.empty());
        SetObjectives(part("ObjectiveContainer"), result.objectives, ObjectiveMarks::TickOrCross);
        placeInWell(part("ObjectiveContainer"), wideWellPlaces);
    }

    static void playBgSound() {
        if (session().isSpecialEpisodeOpen)
            sounds().ChangeBGSound(false);
        else if (sounds().isMusicEnabled())
            audio::playMusic(BGSound, false);
    }

    void AfterServerLeaderboardPosition() const {
        // Friends' scores are the map's levels': a tournament's level of the same number is another level.
        if (OfferController::Instance().isOfferAvailable)
            setShown("OfferScreen-LevelComplete", true);
        else if (currentLevelTrack() == LevelTrack::Normal)
            setShown("server_leaderboard", true);
    }

    void OnRetryButton() {
        sounds().ChangeBGSound(!session().isSpecialEpisodeOpen);
        goToLevel(currentLevel(currentLevelTrack()));
    }

public:
    // For a menu control that the template does not have: it answers the touch, and leads nowhere.
    void OnMenuButtonPressed(Object& button) {
        press(*this, button, [] {});
    }
};
REGISTER_COMPONENT(LevelFailed);

}  // namespace
}  // namespace puffmere
