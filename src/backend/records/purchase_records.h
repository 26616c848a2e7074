// The player's purchases in the cloud: one log row per purchase, the history read back for the offers, the one-time
// upload of the device's whole purchase file, and the paying player's statistics.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backend/data_base_manager.h"
#include "backend/records/cloud_road.h"
#include "engine/storage/preferences.h"
#include "save/purchase_details.h"

namespace puffmere {

namespace prefs {
// 1 once the device's purchase file has been sent whole, or had nothing to send.
inline const engine::IntPref PurcahseDataSubmitted{"PurcahseDataSubmitted"};
// The player id whose purchases the device takes over from the cloud's log at its next level sync, once it plays
// under that id: a device that has taken another account's profile holds none of that account's purchases.
inline const engine::StringPref PurchaseLogToTakeOver{"PurchaseLogToTakeOver"};
// 1 once the device has looked whether it holds an account's progress without the account's purchases, as a switch
// made before switches took the purchases along left it.
inline const engine::IntPref PurchaseLogTakeOverChecked{"PurchaseLogTakeOverChecked"};
}  // namespace prefs

// What the catalogue says of a product, as the log writes it; a product it does not list gives these.
struct CatalogueEntry {
    std::string basePrice = "0";
    std::string coins = "0";
    std::string kind = "NA";
};

// What the shop tells the log, which it fills in as it starts: its catalogue, the store's receipt of the purchase
// being completed (order id, purchase token; empty when none), and the coins of a purchase whose grant is under way.
struct PurchaseSources {
    std::function<CatalogueEntry(std::string_view sku)> catalogue;
    std::function<std::pair<std::string, std::string>()> receipt;
    std::function<int()> coinsInGrant;
};
PurchaseSources& purchaseSources();

std::string GetBasePrice(std::string_view sku);
std::string GetPurchasedCoins(std::string_view sku);
std::string GetInAppType(std::string_view sku);
// The event under which a purchase is made now: the special mode, a level tournament (with its repeat), "Blast",
// "Star", "Gift" or "Regular".
std::string GetCurrentEventName();

class PurchaseRecords {
public:
    static PurchaseRecords& Instance();

    // The code written as each purchase's currency.
    std::string countrycode = "NA";
    // The player's purchases as last read, newest first, and the kind of each.
    std::vector<PurchaseDetails> lstUserIAPHistory;
    std::vector<std::string> lstUserInAppTypes;
    // Raised after a history has been read, when the personal offer is to be chosen from it.
    static inline engine::Event<> OnPurchaseHistoryForOffer;

    void SetCountryStatus(std::string code) { countrycode = std::move(code); }

    // Logs one purchase, then refreshes the profile.
    void InsertPurchaseData(PurchaseDetails purchase, CloudRoad road = gameRoad());
    // Reads the player's whole log back: when the device holds purchases, or is to take over the account's.
    void GetCurrentUserInapp(CloudRoad road = gameRoad());
    static bool takesOverTheLog();
    // Once a device: one that holds an account's progress and none of its purchases, as a switch made before
    // switches took the purchases along left it, takes the account's log over as a switch now does.
    static void takeOverAfterAnEarlierSwitch();
    // Sends the device's whole purchase file, once per installation.
    void CheckForPurcahseDetailsXml(CloudRoad road = gameRoad());
    // The paying player's statistics: saved over the row, or made when there is none.
    void UpdatePayingUserData(CloudRoad road = gameRoad());
    void InsertPayingUserData(CloudRoad road = gameRoad());
};

void UpdatePayingUserData();

// Sends the purchases of this device that the log has not taken yet (backend/coins/coins.h) to their buyers'
// logs, each once; for a routine that is ready for the cloud.
Routine logPurchasesOnTheirWay(CloudRoad road);

}  // namespace puffmere
