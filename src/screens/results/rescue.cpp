// The offer of more moves, for coins or a video, over a level that has run out of them.
#include "backend/data_base_manager.h"
#include "backend/video_offer.h"
#include "board/flow/game_play_controller.h"
#include "board/flow/result_roles.h"
#include "board/game_play.h"
#include "board/powers/power_bar.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/messages.h"
#include "core/popup.h"
#include "core/profile.h"
#include "core/wallet.h"
#include "engine/audio/audio.h"
#include "engine/render/image.h"
#include "screens/objective_row.h"
#include "screens/results/rescue_rules.h"
#include "screens/results/result_panel.h"
#include "services/analytics.h"
#include "shop/screens/shop_screen.h"
#include "tournaments/level/event_run.h"
#include "tournaments/tournament_state.h"

namespace puffmere {
namespace {

constexpr int countdownSeconds = 15;
constexpr float musicDelay = 1;
// The ordinary offer sets its open orders closer together than a tournament's does.
const WellPlaces wellPlaces{{{0}, {-0.7f, 0.7f}, {-1.1f, 0, 1.1f}, {-1.3f, -0.4f, 0.4f, 1.3f}}};

class Rescue : public Popup, public RescueOffer {
    // What follows once the popup has gone.
    enum class Sequel { GiveUp, Shop, PlayOn };

    void onCreate() override {
        closeOn("btn-close");
        onPress("btn-rescue", [this] { OnRescueButtonPressed(); });
        onPress("btn-coins", [this] { OnCoinButtonPressed(); });
        onPress("btn-video", [this] { watchVideo(part("btn-video"), AdPlacement::Rescue); });
        listenForVideo(*this, [this](AdPlacement placement) { VideoWatchCompleted(placement); });
    }

    void onEnable() override {
        const bool event = currentLevelTrack() == LevelTrack::Event;
        analytics().LogScreenName(event ? event_run::rescueScreen() : ScreenName::rescue);
        level_ = GamePlay::instance;
        controller().isGamePaused = true;
        showTerms(LevelFacts::ofOpenLevel());
        // The shop reopens the offer without its record.
        setRescueData(gamePlayController().lastOffer());
        start(soundPlay());
        // A tournament's offer has no countdown: it stays until the player chooses.
        if (!event) start(countDown());
    }

    void onStart() override {
        // The shop lets the level run again as it closes, which is after it has opened this.
        controller().isGamePaused = true;
        if (level_) powerBar().StopHighlightingPower();
    }

    void onDisable() override {
        switch (sequel_) {
            case Sequel::Shop: return s_ShopScreen::open(object().name);
            case Sequel::PlayOn: controller().isGamePaused = false; return;
            case Sequel::GiveUp:
                if (level_ && level_->live()) giveUpLevel();
        }
    }

    void setRescueData(const LevelRescueData& offer) override {
        std::vector<objectiveStatus> tempList;
        if (LevelFacts::ofOpenLevel().boss == BossMode::None) tempList = nearlyMetObjectives(offer.objectives);
        setShown("ObjBox", !tempList.empty());
        setShown("CircleContainer", tempList.empty());
        SetObjectives(part("ObjectiveContainer"), tempList);
        placeInWell(part("ObjectiveContainer"), currentLevelTrack() == LevelTrack::Event ? wideWellPlaces : wellPlaces);
    }

    void showTerms(const LevelFacts& facts) const {
        const std::string_view amount = facts.timed ? "txt_plusSeconds" : "txt_plusMoves";
        setCounted("btn-rescue/Label", amount, MovesOnCoins);
        setCounted("btn-video/Label", amount, MovesOnVideo);
        setString("btn-rescue/coin/Amount", std::to_string(rescuePrice(session().isRescueUsed)));
        if (facts.timed) {
            setText("txt-Title", "txt_timeOut");
        } else if (facts.movesLeft > 0) {
            // A bomb has gone off.
            setText("txt-Title", "txt_keepPlaying");
        }
    }

    Routine soundPlay() {
        sounds().stopBackgroundMusic();
        audio::play("rescueStart");
        co_await seconds(musicDelay);
        if (sounds().isMusicEnabled() && isOpen()) audio::playMusic("music-rescue");
    }

    // It only urges: the offer stays open at 0.
    Routine countDown() {
        auto& dial = part<Image>("CircleContainer/Dial");
        tweenValue(dial, 1, 0, countdownSeconds, [&dial](float share) { dial.fill = share; }).ease(Ease::Linear);
        for (int left = countdownSeconds - 1; left >= 0; --left) {
            co_await seconds(1);
            UpdateCount(left);
        }
    }

    void UpdateCount(int left) const {
        setString("Timer_text", std::to_string(left));
        if (!part("CircleContainer").activeSelf()) return;
        punchScale(part("Timer_text"), Vec2(0.25f), 0.5f);
        audio::play("clock-tick");
    }

    void OnRescueButtonPressed() {
        ++totalRequests;
        if (!canRescue()) return;
        if (!payForRescue()) return OnCoinButtonPressed();
        resumeRescuedLevel(MovesOnCoins, false);
        leave(Sequel::PlayOn);
    }

    void VideoWatchCompleted(AdPlacement placement) {
        if (!canRescue()) return;
        noteVideoRescue();
        // At once, to clear the stage for the gift.
        part("PopupBox").hide();
        resumeRescuedLevel(MovesOnVideo, true);
        leave(Sequel::PlayOn);
        if (placement == AdPlacement::Rescue) analytics().Watch_video_location(rescueReportName());
    }

    // For a payment that has to wait for the cloud, which none does at present: gives up on the newest request.
    Routine ThresholdForGetUserData(int request, int refund = 0) {
        co_await seconds(DataBaseManager::DefaultRequestTime);
        if (request != totalRequests) co_return;
        ++totalRequests;
        if (refund > 0) wallet().trade(refund);
        showNoConnection();
    }
    Routine ThresholdForCoinsUpdate(int request) {
        return ThresholdForGetUserData(request, rescuePrice(session().isRescueUsed));
    }

    void OnCoinButtonPressed() { leave(Sequel::Shop); }

    void leave(Sequel sequel) {
        sequel_ = sequel;
        close();
        sounds().playBackgroundMusic();
    }

    bool isOpen() const { return windows().contains(object()); }
    bool canRescue() const { return level_ && isOpen(); }

    Ref<GamePlay> level_;
    int totalRequests = 0;
    Sequel sequel_ = Sequel::GiveUp;
};
REGISTER_COMPONENT(Rescue);

}  // namespace
}  // namespace puffmere
