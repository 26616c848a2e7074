#include "backend/cloud_records.h"

#include <array>

namespace puffmere {
namespace {

using enum EmptyText;

template <class Record>
using Fields = RecordField<Record>;

#define PROFILE(name) \
    Fields<UsersProfileData> { #name, &UsersProfileData::name }
constexpr std::array profileFields{
    PROFILE(Unique_Id),
    PROFILE(LastUnlockedLevel),
    PROFILE(Gold),
    PROFILE(FB_Id),
    PROFILE(WrapPower),
    PROFILE(SwapPower),
    PROFILE(ScissorPower),
    PROFILE(DartPower),
    PROFILE(PlusPower),
    PROFILE(ShopOpenCount),
    PROFILE(UserName),
    PROFILE(GAID),
    PROFILE(IDFA),
    PROFILE(TotalInAppCount),
    PROFILE(Version),
    PROFILE(Platform),
    PROFILE(LastLevelRetry),
    PROFILE(LastPlayedDate),
    PROFILE(DeviceInfo),
    PROFILE(LastLevelStartDate),
    PROFILE(XmlName),
    PROFILE(ShowAds),
    PROFILE(IsAdEnabledFromServer),
    PROFILE(PlayingDay),
    PROFILE(CoinsToAdd),
    PROFILE(FirstPlayingDay),
    PROFILE(UpdatedDate),
    PROFILE(UpdatedDateTime),
    PROFILE(OneSignalId),
    PROFILE(IpAddress),
    PROFILE(PurchasedCoins),
    PROFILE(SpentCoins),
    PROFILE(FreeCoins),
    PROFILE(TotalAdSeen),
    PROFILE(InstalledVersion),
    PROFILE(UserOfferId),
    PROFILE(UserOfferStartDate),
    PROFILE(DeviceModel),
    PROFILE(DeviceOS),
};
#undef PROFILE

// Every text of the paying record is written, as it stands.
#define PAYING(name) \
    Fields<PayingUserData> { #name, &PayingUserData::name, Written }
constexpr std::array payingFields{
    PAYING(Unique_Id),
    PAYING(LastUnlockedLevel),
    PAYING(LastLevelRetry),
    PAYING(WrapPower),
    PAYING(SwapPower),
    PAYING(ScissorPower),
    PAYING(DartPower),
    PAYING(PlusPower),
    PAYING(UserType),
    PAYING(FB_Id),
    PAYING(PlayingDay),
    PAYING(ShopOpenCount),
    PAYING(LastPlayedDate),
    PAYING(GAID),
    PAYING(IDFA),
    PAYING(Version),
    PAYING(Session),
    PAYING(DeviceInfo),
    PAYING(Platform),
    PAYING(LastLevelStartDate),
    PAYING(MaxRetriesForAnyLevel),
    PAYING(MaxSessionsForAnyLevel),
    PAYING(LevelShopCount),
    PAYING(LevelPurchaseCount),
    PAYING(TotalInAppCount),
    PAYING(LastLevelSession),
    PAYING(UpdatedDate),
    PAYING(UpdatedDateTime),
};
#undef PAYING

// Unset texts of a support request are left out of its row.
#define SUPPORT(name) \
    Fields<SupportData> { #name, &SupportData::name }
constexpr std::array supportFields{
    SUPPORT(Unique_Id),
    SUPPORT(RegisterDate),
    SUPPORT(Email),
    SUPPORT(AppVersion),
    SUPPORT(OS),
    SUPPORT(Platform),
    SUPPORT(Model),
    SUPPORT(IsPaying),
    SUPPORT(Comment),
    SUPPORT(FacebookId),
    SUPPORT(LastUnlockedLevel),
    SUPPORT(Gold),
    SUPPORT(PurchasedGold),
    SUPPORT(SpentGold),
    SUPPORT(FreeGold),
    SUPPORT(Gems),
    SUPPORT(FreeGems),
    SUPPORT(PurchasedGems),
    SUPPORT(SpentGems),
    SUPPORT(UserName),
    SUPPORT(AdvertisingId),
    SUPPORT(QueryType),
    SUPPORT(UpdatedDate),
    SUPPORT(UpdatedDateTime),
};
#undef SUPPORT

// The order in which a new level row is filled. `Category` is left out while it has no text.
#define LEVEL(name, empty) \
    Fields<LevelData> { #name, &LevelData::name, empty }
constexpr std::array levelFields{
    LEVEL(Unique_Id, Written),
    LEVEL(LevelNo, Written),
    LEVEL(LevelStar, Written),
    LEVEL(LevelScore, Written),
    LEVEL(LevelRetry, Written),
    LEVEL(RemainingMoves, Written),
    LEVEL(StartTime, Written),
    LEVEL(CompTime, Written),
    LEVEL(FB_Id, Written),
    LEVEL(RemainingObjectives, Written),
    LEVEL(LevelType, Written),
    LEVEL(TotalAdSeen, Written),
    LEVEL(FreeCoins, Written),
    LEVEL(FreePowers, Written),
    LEVEL(FreeRescue, Written),
    LEVEL(LifeCoinSpent, Written),
    LEVEL(TotalBoostPowerUsed, Written),
    LEVEL(TotalInGamePowerUsed, Written),
    LEVEL(TotalMultiRescueCount, Written),
    LEVEL(TotalRescueCount, Written),
    LEVEL(TotalSpentCoins, Written),
    LEVEL(UpdatedDate, Written),
    LEVEL(UpdatedDateTime, Written),
    LEVEL(Status, Written),
    LEVEL(Category, Absent),
};
#undef LEVEL

// The device's purchase record first, in the log's order, then what the device and the catalogue add.
#define PURCHASE(name) \
    Fields<PurchaseDetails> { #name, &PurchaseDetails::name, Written }
constexpr std::array purchaseFields{
    PURCHASE(Unique_Id),   PURCHASE(Id),      PURCHASE(Sku),    PURCHASE(Price),   PURCHASE(Purchase_Date),
    PURCHASE(LevelNumber), PURCHASE(Balance), PURCHASE(Reason), PURCHASE(FbLogin), PURCHASE(CurrentEpisode),
    PURCHASE(LevelRetry),
};
#undef PURCHASE
#define LOGGED(name) \
    Fields<PurchaseLogRow> { #name, &PurchaseLogRow::name, Written }
constexpr std::array purchaseLogFields{
    LOGGED(FB_Id),          LOGGED(CurrancyCode), LOGGED(OrderId),      LOGGED(PurchaseToken),   LOGGED(GAID),
    LOGGED(IDFA),           LOGGED(Platform),     LOGGED(SessionCount), LOGGED(ShopOpenCount),   LOGGED(BasePrice),
    LOGGED(PurchasedCoins), LOGGED(InAppType),    LOGGED(UpdatedDate),  LOGGED(UpdatedDateTime), LOGGED(EventName),
};
#undef LOGGED

std::string orNA(const std::string& text) { return text.empty() ? "NA" : text; }

}  // namespace

namespace cloud_fields {
const std::span<const RecordField<UsersProfileData>> profile = profileFields;
const std::span<const RecordField<PayingUserData>> paying = payingFields;
const std::span<const RecordField<SupportData>> support = supportFields;
const std::span<const RecordField<LevelData>> level = levelFields;
}  // namespace cloud_fields

void UsersProfileData::take(const DeviceFacts& device) {
    Version = device.version;
    Platform = device.platform;
    DeviceInfo = device.deviceInfo;
    DeviceModel = device.deviceModel;
    DeviceOS = device.deviceOS;
    GAID = IDFA = orNA(device.advertisingId);
}

void PayingUserData::take(const DeviceFacts& device) {
    Version = device.version;
    Platform = device.platform;
    DeviceInfo = device.deviceInfo;
    GAID = IDFA = orNA(device.advertisingId);
}

void SupportData::take(const DeviceFacts& device) {
    AppVersion = device.version;
    Platform = device.platform;
    OS = device.deviceOS;
    Model = device.deviceModel;
    AdvertisingId = orNA(device.advertisingId);
}

void PurchaseLogRow::take(const DeviceFacts& device) {
    Platform = device.platform;
    GAID = IDFA = orNA(device.advertisingId);
}

Item encodePurchaseLogRow(const PurchaseLogRow& row) {
    Item item = encodeRecord<PurchaseDetails>(row.purchase, purchaseFields);
    item.merge(encodeRecord<PurchaseLogRow>(row, purchaseLogFields));
    return item;
}

PurchaseLogRow decodePurchaseLogRow(const Item& item) {
    PurchaseLogRow row = decodeRecord<PurchaseLogRow>(item, purchaseLogFields);
    row.purchase = decodeRecord<PurchaseDetails>(item, purchaseFields);
    return row;
}

}  // namespace puffmere
