// The player's profile row: loaded and merged with the device at the start of a session, saved after the events that
// change it, its coins saved on their own for a purchase, and made when there is none. The merges are plain rules
// (backend/profile_merge.h); here they are carried out.
//
// Coins reach each device of the account once. The row's balance travels with the credits that it includes
// (`CoinCredits`: purchases by order id, grants by receipt), and each merge adds to the balance that wins the credits
// it lacks, from the row and from the purchase log (backend/coins/coins.h). Coins that the operators place in
// `CoinsToAdd` are cleared by a save on the condition that the row still holds them, which leaves their receipt in the
// row and in its credits; the device is paid once that save has landed, or at the next read when it was stopped
// before. The receipt follows from the row and the mark of the grant's placement, so a clear that the cloud lost names
// a grant that was paid already, and a grant placed anew after the cloud lost one whole is another. What only the
// operators set (`CoinsToAdd`, `XmlName`, `IsAdEnabledFromServer`, `IpAddress`) is never written back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "backend/data_base_manager.h"
#include "backend/records/cloud_road.h"
#include "core/preference_keys.h"
#include "engine/core/event.h"
#include "engine/storage/preferences.h"

namespace puffmere {

namespace prefs {
// Days that a personal offer rests before another is chosen.
inline const engine::IntPref LimitedOfferCapLimit{"LimitedOfferCapLimit", 14};
// 1 from an account switch until the other account's profile has been merged and saved: until then nothing of the
// wiped device may be saved over that profile.
inline const engine::IntPref AccountChangePending{"AccountChangePending"};
}  // namespace prefs

class ProfileSync {
public:
    // The row holds the device's state: the level sync follows.
    static inline engine::Event<> OnProfileSaved;
    // The special level files that the row names for this player, for the content downloader.
    static inline engine::Event<const std::vector<std::string>&> OnPayingUserLevelFiles;

    // Loads the row of `uniqueId` (the player's own when empty), merges it with the device and saves it back; makes
    // the row when there is none.
    static void GetUserData(std::string uniqueId, CloudRoad road = gameRoad());
    // Makes the player's row from the device, unless there is one already.
    static void InsertUserData(Reply<RequestStatus> done = {}, CloudRoad road = gameRoad());
    // Refreshes the row from the device, which is right here; makes it when there is none.
    static void UpdateUserData(CloudRoad road = gameRoad());
    // The same for a profile that has just been given an account, or made by another device as this one made it:
    // the player's id is fetched when it is not known, and the level sync follows the save as it follows a new row.
    static void SaveMadeProfile(CloudRoad road = gameRoad());
    // Writes the balance and the coin statistics into the row, with the loading cover up meanwhile.
    static void UpdateUserCoins(Reply<RequestStatus> done, CloudRoad road = gameRoad());
};

}  // namespace puffmere
