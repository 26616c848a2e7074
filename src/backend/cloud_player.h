// Who the player is to the cloud, and the one step with which every cloud operation begins: the device is online,
// the player has consented, the player's type is known and, for the player's own rows, so is the player's id.
//
//     Routine ProfileSync::load() {
//         if (!co_await cloudReady()) co_return;
//         ...
//     }
#pragma once

#include <string>
#include <string_view>

#include "engine/storage/preferences.h"
#include "platform/cloud_answer.h"

namespace puffmere {

namespace prefs {
inline const engine::StringPref UserUniqueId{"UserUniqueId"};
inline const engine::IntPref isLocalTestDevice{"isLocalTestDevice", -1};
}  // namespace prefs

// The sync switch of this run: while it is off, nothing that syncs the player's data with the cloud sends anything. A
// creator build turns it off as it boots; it starts over with the run.
struct CloudSync {
    bool AWSSync = true;
};
CloudSync& cloudSync();

// What an operation needs before it may send anything. Most need all of it; the few that differ say so.
struct CloudNeeds {
    // The sync switch of this run (cloudSync).
    bool sync = true;
    // The player's type, asked for when it is not yet known.
    bool type = true;
    // The player's id, fetched when it is not yet known: for rows that belong to the player.
    bool id = true;
};

// True when the operation may go on; false when it is to be dropped, quietly.
void whenCloudReady(CloudNeeds needs, Reply<bool> done);
inline Answer<bool> cloudReady(CloudNeeds needs = {}) {
    return Answer<bool>([needs](Reply<bool> done) { whenCloudReady(needs, std::move(done)); });
}

enum class AWSRespose { Success = 1, Exception = 2 };

// Makes sure that the player's id is known. While one fetch is out, later callers wait for its answer.
void FetchUserCognitoId(Reply<AWSRespose> done);
// Sets the player's id and keeps it, with it as the identity that the device holds for the backend in use.
void UpdateUniqueId(std::string_view uniqueId);
// The preference that holds the identity that the device was given by the backend in use, which stands in for a lost
// copy of the player's id: always the identity of that id.
std::string identityKey();
// The preferences of both backends' identities.
inline constexpr std::string_view identityKeys[] = {"CognitoIdentity.live", "CognitoIdentity.test"};
// The visible form of an id: the last two groups of its number, or nothing.
std::string shortUniqueId(std::string_view uniqueId);

// Whether this device is one of the studio's test devices. Asks the cloud once, in the background, and answers
// false until it knows.
bool isTestDevice();

// Where the failures of the cloud's operations go. A refused signature means that the player's type is to be
// decided again.
void DebugLogs(std::string_view functionName, std::string_view message);

// Reads the player's id and follows the player's type from now on.
void startCloudManager();
// What follows each decision of the player's type: the test-device status, and the look for new episodes 1.5 s on.
void InitAWSClient();
// Waits, then loads the player's profile.
void GetProfileInAWS(float delay);

}  // namespace puffmere
