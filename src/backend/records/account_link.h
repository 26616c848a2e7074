// A login with a social account: the profiles that carry the account are looked up, and the device continues with
// the most advanced of them, keeps its own, or makes one for the account with a welcome bonus. Another account's
// progress takes the device's place whole, and only once its profile is in hand: until then nothing is wiped.
#pragma once

#include <string>

#include "backend/records/cloud_road.h"
#include "engine/core/event.h"
#include "engine/storage/preferences.h"
#include "save/stored_profile.h"

namespace puffmere {

namespace prefs {
// 0 while a look-up of the account's profiles is out, 1 once one has been answered.
inline const engine::IntPref FacebookProcessComplete{"FacebookProcessComplete"};
// The social id that the device used last; the guest's until a login.
inline const engine::StringPref ServerUserId{"ServerUserId", "1111111"};
}  // namespace prefs

class AccountLink {
public:
    // The progress that is to take the device's place: the game stores it and starts again at the title.
    static inline engine::Event<const StoredProfile&> OnAccountSwitch;

    // What follows a login with `meId`: the look-up, unless the device used this account before and its last
    // look-up was answered, when the player's own profile is loaded again. The account is kept as the last used.
    static void afterLogin(const std::string& meId, CloudRoad road = tablesRoad());
    // `previousFacebookId` is the account that the device used before this login, the guest's for none.
    static void CheckIfUserProfileExist(std::string meId, std::string previousFacebookId,
                                        CloudRoad road = tablesRoad());
};

// The device's progress wiped for another account: every saved file back to its seed and the coin statistics to
// nothing, under `uniqueId` (a fresh identity when it is empty). The device's own switches stay.
StoredProfile wipedProgressFor(const std::string& uniqueId);

}  // namespace puffmere
