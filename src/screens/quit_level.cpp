#include "screens/quit_level.h"

#include "core/back_routing.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/lives.h"
#include "core/popup.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/window_transition.h"
#include "layout/orientation_detector.h"

namespace puffmere {

void resumeLevel(float lock) {
    Time::scale = Constants::GameSpeed;
    controller().isGamePaused = false;
    touchGate().DisableTouchForDelay(lock);
    orientation().UnlockOrientation(true);
}

void QuitLevelQuestion::onEnable() {
    controller().isGamePaused = true;
    if (lives().CheckForInfiniteEnergy() && lives().GetInfinteEnergyEndTime() != 0) {
        setShown("img-heart", false);
        part("txt-msg").setXY({0, 0});
    }
}

void QuitLevelQuestion::onDisable() { resumeLevel(TouchGate::usualLock); }

namespace {

constexpr float answerDelay = 0.5f;
// By then the buttons answer, whatever lock the opening has left.
constexpr float gateOpenBy = 1.5f;

// The life was taken when the level began; the broken heart only shows that it will not come back.
class s_quitConfirm : public QuitLevelQuestion {
    void configure(const Markup& markup) override { markup.read("IsRetryCalled", IsRetryCalled); }

    void onCreate() override {
        // An answer that is under way keeps its own lock.
        const auto answer = [this](void (s_quitConfirm::*action)()) {
            return [this, action] {
                cancelCalls("openGate");
                afterReal(answerDelay, [this, action] { (this->*action)(); });
            };
        };
        onPress("btn-yes", answer(&s_quitConfirm::OnYesButtonGame), {.delay = 0});
        onPress("btn-no", answer(&s_quitConfirm::close), {.delay = 0, .lock = Press::untilReopened});
        afterReal(gateOpenBy, [] { touchGate().EnableTouch(); }, "openGate");
    }

    void OnYesButtonGame() {
        const GameController& game = controller();
        if (IsRetryCalled && game.map) game.map->setCallBoostScreen(true);
        if (game.map && game.level && currentLevelTrack() == LevelTrack::Normal &&
            prefs::TrophyTournamentPopup.exists())
            game.level->ResetTrophyLevelSatus(session().LevelNo);
        get<WindowTransition>().doAddRemoveTransition = false;
        close();
        leaveLevel();
    }

    // The map then opens the level's booster screen again.
    bool IsRetryCalled = false;
};
REGISTER_COMPONENT(s_quitConfirm);

}  // namespace
}  // namespace puffmere
