// A login with a social account: the profiles that carry the account are looked up, and the device continues with
// the most advanced of them, keeps its own, or makes one for the account with a welcome bonus. Another account's
// progress takes the device's place whole, and only once its profile is in hand: until then nothing is wiped. Its level
// and balance come with it, so that the device shows that account, not a new game, until the cloud merges its row.
//
// The device remembers whose progress it holds, and only a check that has answered changes that. A login whose
// check failed, or that the game did not live to see answered, leaves the device as it was, filed under the same
// account (a guest's under the guest's, also while signed in to the account); the login that asked asks again, as does
// the next launch.
#pragma once

#include <functional>
#include <string>

#include "backend/records/cloud_road.h"
#include "engine/core/event.h"
#include "engine/storage/preferences.h"
#include "save/stored_profile.h"

namespace puffmere {

namespace prefs {
// The account whose progress the device holds, as the last check that answered settled it; absent on a device
// where none has.
inline const engine::StringPref AccountOfProgress{"AccountOfProgress"};
// A guest's first login to a known account, from its check's answer until the merge with the account's profile is
// saved: the account, and the id of its profile. Stored with the merge, so that a launch whose check has not answered
// yet knows whose the profile is that the device took.
inline const engine::StringPref JoiningAccount{"JoiningAccount"};
inline const engine::StringPref JoiningProfile{"JoiningProfile"};
// The level and balance of the account that the device goes over to, as its row held them when the switch began,
// stored with the wiped progress and taken as the next run loads it.
inline const engine::IntPref ArrivingLevel{"ArrivingLevel"};
inline const engine::IntPref ArrivingCoins{"ArrivingCoins"};
}  // namespace prefs

class AccountLink {
public:
    // The progress that is to take the device's place: the game stores it and starts again at the title.
    static inline engine::Event<const StoredProfile&> OnAccountSwitch;

    // Once a login has read the player's account `meId`: the check, unless the device's progress is settled as that
    // account's already, and then the profile's load. `lastAccount` is the account that logged in before this one,
    // which stands for the device's own where no check has settled that yet; `accountChanged` says that it was
    // another than `meId`. `answered`, where given, is told whether the check has answered, as a check's is.
    static void AfterLogin(const std::string& meId, const std::string& lastAccount, bool accountChanged,
                           std::function<void(bool answered)> answered = {});

    // `previousFacebookId` is the account whose progress the device holds, the guest's for none.
    static void CheckIfUserProfileExist(std::string meId, std::string previousFacebookId, CloudRoad road = gameRoad());

    struct Check {
        std::string meId, previousFacebookId;
        // Told whether the check has answered, before the device acts on the answer; one that has not answered has
        // left the device as it was.
        std::function<void(bool answered)> answered;
        // Under the loading cover, as a login asks; a check asked again in the background goes without.
        bool covered = true;
    };
    static void check(Check check, CloudRoad road = gameRoad());
    // The least that the check's cloud can be asked, for one that waits to hear that the cloud answers again: the
    // device's own profile row, by its key alone. `answered` is called when the reply has come, whatever it was; an
    // answer without a fault is heard by every waiter through `cloudRequestSucceeded` (platform/cloud_heard.h).
    static void reachCloud(std::function<void()> answered, CloudRoad road = gameRoad());

    // The account whose progress the device holds, the guest's for none. `lastAccount` is the account that logged in
    // before this one, which stands for it where no check has settled that yet.
    static std::string heldAccount(const std::string& lastAccount);
    // Whether a login with `meId` would hand the device to another player than the one whose progress it holds: a
    // guest's progress goes with whoever logs in. `lastAccount` is the account that logged in before this one.
    static bool changesPlayer(const std::string& meId, const std::string& lastAccount);

    // The account that the device's records carry in the cloud: the account whose progress the device holds, and a
    // guest's goes with the account that it logs in to only once a check for that account has answered and the device
    // has taken the account's profile.
    static std::string filedUnder();
};

// The device's progress wiped for another account: every saved file back to its seed and the coin statistics to
// nothing, and none of the tournaments and events held, under `uniqueId` (a fresh identity when it is empty). The
// device's own switches stay.
StoredProfile wipedProgressFor(const std::string& uniqueId);

}  // namespace puffmere
