// The player's profile row: loaded and merged with the device at the start of a session, saved after the events that
// change it, its coins saved on their own for a purchase, and made when there is none. The merges are plain rules
// (backend/profile_merge.h); here they are carried out.
//
// Coins reach each device of the account once: each step of the coins' protocol (the balance and its credits, the
// operators' grant and its receipt, the purchases on their way to the log) is the coins' book's
// (backend/coins/coins.h), which the loads and saves here call. What only the operators set (`CoinsToAdd`, `XmlName`,
// `IsAdEnabledFromServer`, `IpAddress`) is never written back.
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
    // The same, and the answer says whether the row took the merge.
    static Answer<bool> LoadProfile(std::string uniqueId, CloudRoad road = gameRoad());
    // Makes the player's row from the device, unless there is one already.
    static void InsertUserData(Reply<RequestStatus> done = {}, CloudRoad road = gameRoad());
    // Refreshes the row from the device, which is right here; makes it when there is none.
    static void UpdateUserData(CloudRoad road = gameRoad());
    // The same for a profile that has just been given an account, or made by another device as this one made it:
    // the player's id is fetched when it is not known, and the level sync follows the save as it follows a new row.
    static void SaveMadeProfile(CloudRoad road = gameRoad());
    // Writes the balance and the coin statistics into the row, with the loading cover up meanwhile.
    static void UpdateUserCoins(Reply<RequestStatus> done, CloudRoad road = gameRoad());
    // Before the device goes over to another player: the row of the player who leaves takes the device's state as a
    // save after a level gives it (a device that came over by a switch and has not merged that row yet saves the
    // merge, with what the player did meanwhile on top), and the answer says whether it landed. Nothing follows it. A
    // guest that is to join the account of another row (`joins`, that row's id) leaves its purchases to that row, and
    // the rest in its own.
    static Answer<bool> SaveLeavingProfile(CloudRoad road = gameRoad(), std::string joins = {});
};

}  // namespace puffmere
