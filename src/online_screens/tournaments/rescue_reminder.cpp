// A level of a blast tournament that has run out: the points it has won so far, and the choice between playing on,
// which leads to the rescue offer, and giving up, which fails the level. No flow of the game opens it yet.
#include "board/flow/game_play_controller.h"
#include "board/game_play.h"
#include "board/objectives/tournament_counters.h"
#include "core/popup.h"
#include "core/touch_gate.h"
#include "engine/render/particles.h"
#include "engine/storage/preferences.h"
#include "screens/results/rescue_rules.h"

namespace puffmere {
namespace {

const IntPref TournamentShowRescue{"TournamentShowRescue"};

class TournamentRescueScreen : public Popup {
    void onCreate() override {
        const float points = GamePlay::instance ? tournamentCounters().TournamentBlastCounter : 0;
        setString("txtScore", std::to_string(static_cast<int>(points)));
        touchGate().DisableTouchForDelay(1);
        onPress("btn-continue",
                [this] {
                    isContinueButtonClicked = true;
                    close();
                },
                {.delay = 0});
        closeOn("btn-close", {.delay = 0.5f});
        onClick("Toggle", [this] { OnSelectAllButtonPressed(); });
        showToggle();
    }

    // Flips also while touch is locked.
    void OnSelectAllButtonPressed() {
        if (touchGate().isTouchAvailable()) touchGate().DisableTouchForDelay();
        TournamentShowRescue.set(TournamentShowRescue.get() == 0 ? 1 : 0);
        showToggle();
    }

    void showToggle() { setShown("Toggle/Check", TournamentShowRescue.get() != 0); }

    // Closing it in any way, the back key too, decides the level; only while that level is there.
    void onDestroy() override {
        if (!GamePlay::instance) return;
        if (isContinueButtonClicked)
            gamePlayController().OnLevelRescue();
        else
            giveUpLevel();
    }

    bool isContinueButtonClicked = false;
};
REGISTER_COMPONENT(TournamentRescueScreen);

// Plays the particles of its object and of its children again and again while it is shown.
class TournamentParticleLooping : public Component {
    void configure(const Markup& markup) override {
        markup.read("RepeatRate", RepeatRate);
        markup.read("StartDelay", StartDelay);
    }
    void onEnable() override {
        every(StartDelay, RepeatRate, [this] { AniminateParticle(); }, "AniminateParticle");
    }
    void onDisable() override { cancelCalls("AniminateParticle"); }

    void AniminateParticle() {
        for (const Ref<Particles>& particles : object().all<Particles>()) particles->play();
    }

    float RepeatRate = 4;
    float StartDelay = 1;
};
REGISTER_COMPONENT(TournamentParticleLooping);

}  // namespace
}  // namespace puffmere
