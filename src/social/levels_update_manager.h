// The progress restore after a login: the account flags that the profile read sets, the hooks of an indicator that
// would show the restore at work, and the routine that rebuilds the device's level progress from the player's own
// scores among the friends' scores. The game starts no restore and makes no indicator: the progress of a login
// returns through the cloud's profile and level sync. The routine and the hooks stay for a build that wants them.
#pragma once

#include "engine/core/run_state.h"
#include "layout/orientation_detector.h"
#include "prelude/prelude.h"

namespace puffmere {

class FB_LevelsUpdateManager : public engine::Tracked {
public:
    // The one for the run, made with the social service; it follows the turns of the screen from then on.
    static FB_LevelsUpdateManager& Instance();
    FB_LevelsUpdateManager();

    // A loading indicator, and the restore's own with its children "img-loading" and "img-checkmark". Nothing in
    // the game makes either, so every hook below finds nothing to act on.
    Ref<Object> LoadingBar;
    Ref<Object> WifiLoadingBar;

    // True at the first login on this device, or at a login with another account than last time.
    static bool isUserChange();
    // True only at a login with another account.
    static bool isUserIdDiffernet();
    void Check_UserIdDifferent(bool different);

    // Called once a login, after the profile read: it shows no indicator.
    void EnableWifiLoadingIndicator();
    void StartLoadingIndicator() {}
    void StopLoadingIndicator();
    // The restore's indicator turns to its tick, and goes a second later.
    void WifiLoadingCompleted();
    void DisableWifiLoadingIndicator();
    void DisableWifiLoading() { DisableWifiLoadingIndicator(); }
    // Ten real seconds on, touch is let go and the loading indicator goes.
    void StartThresholdTimer();
    void OnFbInviteFriends();
    // From the title screen only: closes everything above it and starts the stacks again from it.
    void ResetScreens();
    // Keeps the restore's indicator in the lower right corner.
    void HandleOnOrientationChanged(Orientation orientation);

    // Rewrites the level progress from the player's entries; then the map runs again, and the restore is announced.
    static void CompareServerLevels();
};

}  // namespace puffmere
