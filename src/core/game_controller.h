// What the whole game knows about the running application: the main scene's fixtures and the state of the level on
// screen. The player's progress and the level being played are in profile.h. The touch gate, the stacks, lives, wallet
// and sound have headers of their own.
#pragma once

#include "core/level_results.h"
#include "prelude/prelude.h"

namespace engine {
class Camera;
}

namespace puffmere {

class LevelScreen;
class MapScreen;

// Each camera draws its layers over those of the one before: background, board, interface.
namespace layers {
inline constexpr int background = 13;
inline constexpr int board = 8;
inline constexpr int interface = 9;
}  // namespace layers

// Also the owner of the application's own routines and delayed calls, since it lives for the whole run.
class GameController : public Component {
public:
    // Between a button's feedback and its action, so that the press is seen first.
    static constexpr float Invokedelay = 0.3f;

    bool isGamePlay = false;
    bool isGamePaused = false;
    bool isHelpOnScreen = true;
    bool isPowerInUse = false;
    // How the map is being entered, each set by the screen that leaves for it and taken by the map, which clears it:
    // by closing a result screen (ResultPanel; the map's popups take it), through the level-complete screen's next
    // button (LevelComplete; the map's welcome), or after the booster screen was closed from the pause or the quit
    // confirmation (LoadingBoost; the map's level entry).
    bool isCalledFromLevelCompleted = false;
    bool isCalledFromLevelCompletedNext = false;
    bool closeFromBoost = false;
    // How often in a run the theme sale may show itself after a level or in the shop, which the server constants may
    // change, and how often its popup has been shown; the map and the shop compare the two.
    int TotalDisplaySaleCount = 2;
    int displaySaleCount = 0;
    // How far the level has got, for the screens that follow it.
    std::vector<objectiveStatus> objList;

    // Empty until the main scene is up. UICamera is the main camera.
    Ref<Camera> UICamera;
    Ref<Camera> BGCamera;
    Ref<Object> UICanvas;

    // Each screen enters itself when it is created; see screen_roles.h.
    Ref<LevelScreen> level;
    Ref<MapScreen> map;

protected:
    void onCreate() override;
};

// Made at first use.
GameController& controller();

}  // namespace puffmere
