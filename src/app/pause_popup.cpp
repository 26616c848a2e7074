// Freezes the level, and leads on to the confirmation for giving it up.
#include "core/audio_buttons.h"
#include "core/back_routing.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/lives.h"
#include "core/popup.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "layout/orientation_detector.h"
#include "screens/quit_level.h"
#include "tournaments/level_tournament_manager.h"

namespace puffmere {
namespace {

// The level runs on under the popup's entrance.
constexpr float freezeDelay = 0.8f;

// True for a numbered level that is present, and for an event level on the map while the
// tournament is Level_5. In the second case LevelNo may be 0.
bool needsConfirmation() {
    const GameController& game = controller();
    const auto tournament = LevelTournamentManager::Instance().CurrentTournamentDetails.tournamentType;
    return (session().LevelNo >= 1 && game.level) ||
           (game.map && game.map->isEventLevel() && tournament == TournamentTypes::Level_5);
}

std::string_view confirmationTemplate() {
    const std::string tournament = GetCurrentRunningSpecialTheme();
    if (tournament.empty()) return "Prefabs/Popups/p_QuitConfirm";
    // Any running theme other than Level_5 gets the template for 10, so a new kind of tournament
    // would fall into that branch too.
    return tournament == tournamentName(TournamentTypes::Level_5) ? "Prefabs/Popups/LevelTournament_5_QuitConfirm"
                                                                  : "Prefabs/Popups/LevelTournament_10_QuitConfirm";
}

class PausePopup : public Popup {
    void onCreate() override {
        wireAudioButtons(*this);
        closeOn("btn-resume", {.delay = 0.5f});
        closeOn("btn-close", {.delay = 0});
        // The lock lasts until the popup is opened again, since a second press could give the life
        // back twice.
        onPress("btn-menu", [this] { OnMenuButtonPressed(); }, {.delay = 0.5f, .lock = Press::untilReopened});
        setText("CurrentLevel/LevelNo", "txt_level", session().LevelNo);
    }

    void onEnable() override {
        controller().isGamePaused = true;
        orientation().LockOrientation(true);
        start(freezeLevel());
    }

    // The confirmation takes over the frozen level, and thaws it itself.
    void onDisable() override {
        // Closing by resume, by the cross or by leaving the level straight away all leave the flag
        // false, so the pause is undone here.
        if (!ClickedForQuitConfirm) resumeLevel(1);
    }

    Routine freezeLevel() {
        co_await seconds(freezeDelay);
        // The level counts as paused from onEnable on, but its time stops only now, 0.8 seconds
        // later.
        Time::scale = 0;
    }

    void OnMenuButtonPressed() {
        if (controller().map) controller().map->setCallBoostScreen(false);
        if (!needsConfirmation()) return DoExitFromGameplay();
        close();
        // Holds whether the confirmation really opened. If it did not, the flag stays false and
        // onDisable thaws the level, which nothing else would do. It has to be set by the time
        // onDisable reads it.
        ClickedForQuitConfirm = bool(windows().open(confirmationTemplate()));
    }

    // No level has really begun, so its life is given back.
    void DoExitFromGameplay() {
        // LevelNo 0 means no numbered level, and then no life is added.
        if (session().LevelNo > 0) lives().EnergyPlus(Lives::EnergyDecuctionSlot);
        close();
        leaveLevel();
    }

    bool ClickedForQuitConfirm = false;
};
REGISTER_COMPONENT(PausePopup);

}  // namespace
}  // namespace puffmere
