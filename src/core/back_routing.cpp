/*
 * Takes one step back from wherever the player is. A press that passes the touch gate goes to the
 * top window if there is one, and otherwise to a handler chosen by the name on top of the screen
 * stack and the controller's isGamePlay flag. On the title it may ask about quitting, and in a
 * running level it pauses or resumes. Elsewhere it pops the stack and shows the screen beneath,
 * unless the map has something of its own to close first.
 */
#include "core/back_routing.h"

#include "core/constants.h"
#include "core/level_track.h"
#include "core/popup.h"
#include "core/profile.h"
#include "core/rotation_lock.h"
#include "core/screen_roles.h"
#include "core/screen_stack.h"

namespace puffmere {
namespace {

constexpr float returnOverlay = 2;
// The screen that is left stays until the overlay has covered it.
constexpr float coverTime = 0.1f;

bool isTournamentResultScreen(std::string_view name) {
    return name == "LevelTournament_5_LevelFailed" || name == "LevelTournament_10_LevelFailed" ||
           name == "LevelTournament_10_LevelComplete";
}

void despawnOnceCovered(Ref<Object> screen) {
    controller().afterReal(coverTime, [screen] { screens().DespawnUIScreen(screen); });
}

// Pops that many names and shows the screen beneath them.
void showScreenBeneath(int count) {
    for (int popped = 0; popped < count; ++popped) screens().PopScreeen();
    const Ref<Object> shown = screens().SpawnUIScreen(screens().PeekScreenName());
    // Coming back to the map also turns it to the episode of the session's current level.
    if (shown && shown->name == screenNames::map && controller().map)
        controller().map->setCurrentEpisode(GetEpisodeNumberFromLevelNumber(session().LevelNo));
}

void LoadEpisodeScreenFromLevelCompleteFail(const std::string& name) {
    // Looked up before the stack changes. The second search goes through the canvas for a screen
    // that findActive has missed.
    Ref<Object> result = Object::findActive(name);
    if (!result && controller().UICanvas) result = controller().UICanvas->findDeep(name);
    screens().ShowLoadingScreen(returnOverlay);
    // With map, level and result on the stack, popping two leaves the map.
    showScreenBeneath(2);
    if (!isTournamentResultScreen(name))
        despawnOnceCovered(result);
    else if (result)
        result->destroy();
}

// From the map to the title, and from a level that has ended to the map.
void returnFrom(std::string_view name) {
    const Ref<Object> screen = Object::findActive(name);
    screens().ShowLoadingScreen(returnOverlay);
    showScreenBeneath(1);
    despawnOnceCovered(screen);
}

void OnBackFromEpisodeScreen() {
    const Ref<MapScreen> map = controller().map;
    // The order sets what one press undoes: first the special episode or tournament, then an open
    // slide panel, and only with neither does the map give way to the title.
    if (map && (session().isSpecialEpisodeOpen || tournamentTrack().isRunning())) {
        session().isSpecialEpisodeOpen = false;
        tournamentTrack().leave();
        map->runStateManager();
    } else if (map && map->isSlidePanelOpen()) {
        map->closeSlidePanel();
    } else {
        returnFrom(screenNames::map);
    }
}

void OnBackFromOtherScreen(const std::string& name) {
    touchGate().DisableTouchForDelay();
    if (isResultScreen(name) || isTournamentResultScreen(name))
        LoadEpisodeScreenFromLevelCompleteFail(name);
    else if (name == screenNames::map)
        OnBackFromEpisodeScreen();
    else if (name == screenNames::level)
        returnFrom(name);
    else
        showScreenBeneath(1);
}

void OnBackFromMainScreen() {
    touchGate().DisableTouchForDelay();
    if (RotationLock::landscapeAllowed()) windows().open("Prefabs/Popups/p_QuitGame");
}

void OnBackFromGamePlay(bool fromBackground) {
    GameController& game = controller();
    if (!game.isGamePlay || !game.level) return;
    // A return from the background skips these three tests, so a level can be paused even while a
    // power is in use. The party and quit tests below hold for both callers.
    if (!fromBackground && (game.isHelpOnScreen || game.isPowerInUse || game.level->isEnding())) return;
    if (game.level->isPartyOn() || Object::findActive("p_QuitConfirm")) return;
    // A help box that has paused the level lifts that pause itself.
    if (game.isHelpOnScreen && game.isGamePaused) return;

    // The back key works as a toggle here: it lifts a pause or else asks for one.
    if (game.isGamePaused) {
        touchGate().DisableTouchForDelay();
        game.isGamePaused = false;
    } else {
        game.level->CallPauseGame(nullptr, fromBackground);
    }
}

void backFromScreen() {
    // Read before the routing, which may pop the stack, so the event below names the screen on
    // which the key was pressed. That event is also raised when the key merely paused a level or
    // closed the slide panel.
    const std::string name = screens().PeekScreenName();
    if (name == screenNames::title)
        OnBackFromMainScreen();
    else if (controller().isGamePlay)
        OnBackFromGamePlay(false);
    else
        OnBackFromOtherScreen(name);
    windows().OnScreenStatusUpdatedEventBannerAds.raise(false, name);
}

void backFromPopup(Object& top) {
    auto* popup = top.tryGet<Popup>();
    // An object without a Popup component is closed outright. A popup that ignores back still
    // swallows the key, so nothing beneath it reacts.
    if (!popup) {
        windows().close(top);
    } else if (!popup->ignoresBack()) {
        touchGate().DisableTouchForDelay();
        popup->OnRemoveCalled();
    }
}

}  // namespace

void onBackKey() {
    if (!touchGate().isTouchAvailable()) return;
    OnDeviceBackPressed.raise();
    // A listener that has dealt with the key closes the gate.
    if (touchGate().isTouchAvailable()) OnCloseButtonPressed();
}

void onReturnFromBackground() {
    if (touchGate().isTouchAvailable() && windows().empty()) OnBackFromGamePlay(true);
}

void OnCloseButtonPressed() {
    if (const Ref<Object> top = windows().PeekWindow())
        backFromPopup(*top);
    else
        backFromScreen();
}

void leaveLevel() {
    // Must come first: while the flag is set, backFromScreen takes the pause route and the level
    // is not left.
    controller().isGamePlay = false;
    backFromScreen();
}

void PauseGamePlay() {
    controller().isGamePaused = true;
    windows().open("Prefabs/Popups/p_Pause");
}

// Clears the flag alone and does not close the popup.
void ResumeGamePlay() { controller().isGamePaused = false; }

}  // namespace puffmere
