// A login with a social account: the profiles that carry the account are looked up, and the device continues with
// the most advanced of them, keeps its own, or makes one for the account with a welcome bonus. Another account's
// progress takes the device's place whole, and only once its profile is in hand: until then nothing is wiped.
#pragma once

#include <string>

#include "backend/records/cloud_road.h"
#include "engine/core/event.h"
#include "save/stored_profile.h"

namespace puffmere {

class AccountLink {
public:
    // The progress that is to take the device's place: the game stores it and starts again at the title.
    static inline engine::Event<const StoredProfile&> OnAccountSwitch;

    // `previousFacebookId` is the account that the device used before this login, the guest's for none.
    static void CheckIfUserProfileExist(std::string meId, std::string previousFacebookId,
                                        CloudRoad road = tablesRoad());
};

// The device's progress wiped for another account: every saved file back to its seed and the coin statistics to
// nothing, and none of the tournaments and events held, under `uniqueId` (a fresh identity when it is empty). The
// device's own switches stay.
StoredProfile wipedProgressFor(const std::string& uniqueId);

}  // namespace puffmere
