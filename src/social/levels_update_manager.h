// The progress restore after a login: the account flags that the profile read sets, and the routine that rebuilds the
// device's level progress from the player's own scores among the friends' scores. The game starts no restore: the
// progress of a login returns through the cloud's profile and level sync. The routine stays for a build that wants it.
#pragma once

#include "app/core/prelude.h"

namespace puffmere {

class FB_LevelsUpdateManager {
public:
    // True at the first login on this device, or at a login with another account than last time.
    static bool isUserChange();
    // True only at a login with another account.
    static bool isUserIdDiffernet();

    // Rewrites the level progress from the player's entries; then the map runs again, and the restore is announced.
    static void CompareServerLevels();
};

}  // namespace puffmere
