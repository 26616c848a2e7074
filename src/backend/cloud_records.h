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

// The live-operations tables: offers, sales, their statistics and the server constants. Every counter is present
// on a row from its creation, since the counters are raised with "SET #a = #a + :val", which needs them.

// The totals of rewarded adverts over all players: "pf_ads_data", hash key ConditionTitle, one row "ConditionalAds".
struct AdsData {
    static constexpr std::string_view table = "pf_ads_data";
    std::string ConditionTitle;
    int TotalAffectedUsers = 0;
    int UsersAvailableForAds = 0;
    int TotalAdCompleted = 0;
    int TotalAdFailed = 0;
    int TotalButtonClicked = 0;
};

// The rule that chose a player's personal offer on a day: "pf_conditional_offers_data", hash key UniqueId, range key
// OfferDate.
struct ConditionalOfferData {
    static constexpr std::string_view table = "pf_conditional_offers_data";
    std::string UniqueId;
    std::string OfferDate;
    int Offer_Id = 0;
    float Max_IAP = 0;
    int TotalPurchases = 0;
    float TransactionsPercentage = 0;
    int TransactionsToCheck = 0;
    std::string MaxIAPInLastTransactions;
    std::string Condition_Id;
    std::string AppVersion;
    std::string Platform;
    std::string OfferGiven;
    int OfferByModule = 0;
    std::string UpdatedDate;
    std::string UpdatedDateTime;
};

// What a personal offer sells, kept by the operators: "pf_dynamic_offers", hash key OfferId. Only read.
struct DynamicOfferDetails {
    static constexpr std::string_view table = "pf_dynamic_offers";
    int OfferId = 0;
    std::string Type;
    std::string Sku;
    std::string Title;
    std::string Description;
    int DiscountValue = 0;
    int CoinsDiscountValue = 0;
    int WrapPower = 0;
    int SwapPower = 0;
    int ScissorPower = 0;
    int DartPower = 0;
    int PlusPower = 0;
    int MovesPlusPower = 0;
    int BombStripePower = 0;
    int OnFire = 0;
    int DartBoost = 0;
    int PlusBomb = 0;
    int Coins = 0;
    int BundleCoins = 0;
    int InfiniteLife = 0;
    float Hours = 0;
    std::string DynamoDBName;
    float CountdownHours = 0;
};

// A player's personal offer on its day, with what the player did with it: "pf_dynamic_offers_individuals_data", hash
// key UniqueId, range key OfferDate. The counters also stamp UpdatedDateTime, which the record does not carry.
struct IndividualUserOfferData {
    static constexpr std::string_view table = "pf_dynamic_offers_individuals_data";
    std::string UniqueId;
    std::string OfferDate;
    int OfferId = 0;
    // When the countdown ends and the offer begins; empty or "0" while it is not set.
    std::string OfferStartDate;
    int CoinsPurchasedFromShop = 0;
    int BundlesPurchasedFromShop = 0;
    int CoinsPurchasedFromLFBanner = 0;
    int BundlesPurchasedFromLFBanner = 0;
    int PopupViewed = 0;
    int PopupClicked = 0;
    int CoinsPurchasedFromPopup = 0;
    int BundlesPurchasedFromPopup = 0;
    int TotalSalePurchases = 0;
    int OfferByModule = 0;
    int CountDownButtonClick = 0;
    int ShopVisit = 0;
    int OfferStarted = 0;
    std::string UpdatedDate;
};

// One offer's totals over all players: "pf_dynamic_offers_all_data", hash key OfferTitle.
struct OfferDataForAllUsers {
    static constexpr std::string_view table = "pf_dynamic_offers_all_data";
    std::string OfferTitle;
    int TotalAffectedUsers = 0;
    int TotalPurchaseFromShop = 0;
    int CoinsPurchasedFromShop = 0;
    int BundlesPurchasedFromShop = 0;
    int TotalPurchaseFromLFBanner = 0;
    int CoinsPurchasedFromLFBanner = 0;
    int BundlesPurchasedFromLFBanner = 0;
    int PopupViewed = 0;
    int PopupClicked = 0;
    int TotalPurchaseFromPopup = 0;
    int CoinsPurchasedFromPopup = 0;
    int BundlesPurchasedFromPopup = 0;
    int Amazon = 0;
    int Google = 0;
    int Ios = 0;
    int Samsung = 0;
    int Facebook = 0;
    int ShopVisit = 0;
    int CoinShopVisit = 0;
    int CountDownButtonClick = 0;
};

// The theme sale's totals in one paying tier: "pf_theme_sale_conditions_data", hash key ConditionTitle.
struct ThemeSaleConditionsData {
    static constexpr std::string_view table = "pf_theme_sale_conditions_data";
    std::string ConditionTitle;
    int TotalAffectedUsers = 0;
    int SaleButtonClicked = 0;
    int PurchasedUsersFromButton = 0;
    int CoinsPurchasedFromButton = 0;
    int BundlesPurchasedFromButton = 0;
    int PopupViewed = 0;
    int PurchasedUsersFromPopup = 0;
    int CoinsPurchasedFromPopup = 0;
    int BundlesPurchasedFromPopup = 0;
};

// One showing of the starter pack: "pf_starter_offers_data", hash key UniqueId, range key PopupViewed (the show count).
struct StarterOfferData {
    static constexpr std::string_view table = "pf_starter_offers_data";
    std::string UniqueId;
    int PopupViewed = 0;
    std::string OfferType;
    std::string Plateform;
    int SessionCount = 0;
    int LastUnlockedLevel = 0;
    int LastLevelRetry = 0;
    int PlayingDay = 0;
    std::string OfferShownDate;
    std::string AppVersion;
    int PurchaseStatus = 0;
    std::string UpdatedDate;
    std::string UpdatedDateTime;
};

// A server constant: "pf_constants_data", hash key ConstantName.
struct PFConstantsData {
    static constexpr std::string_view table = "pf_constants_data";
    std::string ConstantName;
    std::string Value;
};

// How many levels a build may play in one store, shipped and downloadable together: "pf_episodeupdate", hash key
// AppVersion, range key Platform. Only ever read.
struct EpisodeUpdateData {
    static constexpr std::string_view table = "pf_episodeupdate";

    std::string AppVersion;
    std::string Platform;
    int TotalLevels = 0;
};

namespace cloud_fields {
extern const std::span<const RecordField<UsersProfileData>> profile;
extern const std::span<const RecordField<PayingUserData>> paying;
extern const std::span<const RecordField<SupportData>> support;
extern const std::span<const RecordField<LevelData>> level;
extern const std::span<const RecordField<PFConstantsData>> constants;
extern const std::span<const RecordField<AdsData>> ads;
extern const std::span<const RecordField<ConditionalOfferData>> conditionalOffer;
extern const std::span<const RecordField<DynamicOfferDetails>> dynamicOffer;
extern const std::span<const RecordField<IndividualUserOfferData>> individualOffer;
extern const std::span<const RecordField<OfferDataForAllUsers>> offerTotals;
extern const std::span<const RecordField<ThemeSaleConditionsData>> themeSaleTotals;
extern const std::span<const RecordField<StarterOfferData>> starterOffer;
extern const std::span<const RecordField<EpisodeUpdateData>> episodeUpdate;
}  // namespace cloud_fields

// The purchase log's row, whose fields lie in two records.
Item encodePurchaseLogRow(const PurchaseLogRow& row);
PurchaseLogRow decodePurchaseLogRow(const Item& item);

}  // namespace puffmere
