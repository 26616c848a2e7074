// The rows of the game's cloud tables, each a record and the table of its fields, in the attributes' order.
// Encoding, decoding and the order of the attributes all come from these tables (backend/cloud_record.h).
#pragma once

#include "backend/cloud_record.h"
#include "save/level_data.h"
#include "save/purchase_details.h"

namespace puffmere {

// What the device says of itself, taken once and handed to every record that carries it.
struct DeviceFacts {
    std::string version;     // the app's version
    std::string platform;    // the saved-progress store's platform text, such as "Google"
    std::string deviceInfo;  // "Phone" or "Tablet"
    std::string deviceModel;
    std::string deviceOS;
    std::string advertisingId;  // "NA" while unknown
};

// The player's profile: "pf_userprofile", hash key Unique_Id, index "FB_Id-index" on FB_Id. A new record has every
// text absent and every number 0; counters that other operations add to the row are not fields, so a save keeps them.
struct UsersProfileData {
    static constexpr std::string_view table = "pf_userprofile";
    static constexpr std::string_view facebookIndex = "FB_Id-index";

    std::optional<std::string> Unique_Id;
    int LastUnlockedLevel = 0;
    int Gold = 0;
    std::optional<std::string> FB_Id;
    int WrapPower = 0;
    int SwapPower = 0;
    int ScissorPower = 0;
    int DartPower = 0;
    int PlusPower = 0;
    int ShopOpenCount = 0;
    std::optional<std::string> UserName;
    std::optional<std::string> GAID;
    std::optional<std::string> IDFA;
    int TotalInAppCount = 0;
    std::optional<std::string> Version;
    std::optional<std::string> Platform;
    int LastLevelRetry = 0;
    std::optional<std::string> LastPlayedDate;
    std::optional<std::string> DeviceInfo;
    std::optional<std::string> LastLevelStartDate;
    std::optional<std::string> XmlName;
    int ShowAds = 0;
    int IsAdEnabledFromServer = 0;
    int PlayingDay = 0;
    int CoinsToAdd = 0;
    std::optional<std::string> FirstPlayingDay;
    std::optional<std::string> UpdatedDate;
    std::optional<std::string> UpdatedDateTime;
    std::optional<std::string> OneSignalId;
    std::optional<std::string> IpAddress;
    int PurchasedCoins = 0;
    int SpentCoins = 0;
    int FreeCoins = 0;
    int TotalAdSeen = 0;
    std::optional<std::string> InstalledVersion;
    int UserOfferId = 0;
    std::optional<std::string> UserOfferStartDate;
    std::optional<std::string> DeviceModel;
    std::optional<std::string> DeviceOS;

    void take(const DeviceFacts& device);
};

// Statistics of a paying player: "pf_payinguserdetails", hash key Unique_Id. Only ever written.
struct PayingUserData {
    static constexpr std::string_view table = "pf_payinguserdetails";

    std::string Unique_Id;
    int LastUnlockedLevel = 0;
    int LastLevelRetry = 0;
    int WrapPower = 0;
    int SwapPower = 0;
    int ScissorPower = 0;
    int DartPower = 0;
    int PlusPower = 0;
    std::string UserType;
    std::string FB_Id;
    int PlayingDay = 0;
    int ShopOpenCount = 0;
    std::string LastPlayedDate;
    std::string GAID;
    std::string IDFA;
    std::string Version;
    int Session = 0;
    std::string DeviceInfo;
    std::string Platform;
    std::string LastLevelStartDate;
    int MaxRetriesForAnyLevel = 0;
    int MaxSessionsForAnyLevel = 0;
    int LevelShopCount = 0;
    int LevelPurchaseCount = 0;
    int TotalInAppCount = 0;
    int LastLevelSession = 0;
    std::string UpdatedDate;
    std::string UpdatedDateTime;

    void take(const DeviceFacts& device);
};

// A support request: "pf_supportdata", hash key Unique_Id, range key RegisterDate. Unset texts are left out.
struct SupportData {
    static constexpr std::string_view table = "pf_supportdata";

    std::string Unique_Id;
    std::string RegisterDate;
    std::string Email;
    std::string AppVersion;
    std::string OS;
    std::string Platform;
    std::string Model;
    std::string IsPaying;
    std::string Comment;
    std::string FacebookId;
    std::string LastUnlockedLevel;
    std::string Gold;
    std::string PurchasedGold;
    std::string SpentGold;
    std::string FreeGold;
    int Gems = 0;
    int FreeGems = 0;
    int PurchasedGems = 0;
    int SpentGems = 0;
    std::string UserName;
    std::string AdvertisingId;
    std::string QueryType;
    std::string UpdatedDate;
    std::string UpdatedDateTime;

    void take(const DeviceFacts& device);
};

// A purchase as the cloud's log keeps it: "pf_purchasedetails_new", hash key Unique_Id, range key Id. The device's own
// record (save/purchase_details.h) with what the device and the catalogue add.
struct PurchaseLogRow {
    static constexpr std::string_view table = "pf_purchasedetails_new";

    PurchaseDetails purchase;
    std::string FB_Id;
    std::string CurrancyCode = "NA";
    std::string OrderId = "NA";
    std::string PurchaseToken = "NA";
    std::string GAID = "NA";
    std::string IDFA = "NA";
    std::string Platform;
    int SessionCount = 0;
    int ShopOpenCount = 0;
    std::string BasePrice;
    int PurchasedCoins = 0;
    std::string InAppType;
    std::string UpdatedDate;
    std::string UpdatedDateTime;
    std::string EventName;

    void take(const DeviceFacts& device);
};

namespace cloud_fields {
extern const std::span<const RecordField<UsersProfileData>> profile;
extern const std::span<const RecordField<PayingUserData>> paying;
extern const std::span<const RecordField<SupportData>> support;
extern const std::span<const RecordField<LevelData>> level;
}  // namespace cloud_fields

// The purchase log's row, whose fields lie in two records.
Item encodePurchaseLogRow(const PurchaseLogRow& row);
PurchaseLogRow decodePurchaseLogRow(const Item& item);

}  // namespace puffmere
