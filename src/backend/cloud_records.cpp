/*
 * Declares how each cloud record maps to its table row, and converts the few values that need
 * special care. Each constexpr table lists attribute names with the members that hold them, and
 * the templates of cloud_record.h walk it to encode, decode and save. Most tables are handed out
 * as spans in cloud_fields, while the two purchase tables are used only by the log row's own
 * encoder and decoder, which join them into one row. The take methods copy the device's facts into
 * a record and leave its other fields alone.
 */
#include "backend/cloud_records.h"

#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

namespace puffmere {
namespace {

using enum EmptyText;

template <class Record>
using Fields = RecordField<Record>;

// The attribute's name is the member's own spelling, so renaming a member also renames what is
// stored, and rows written before would decode to the default for it. With no third value the
// field is Absent: an empty text is left out, and recordSave removes the attribute from the row.
#define PROFILE(name) \
    Fields<UsersProfileData> { #name, &UsersProfileData::name }
// The order also numbers the placeholders of recordSave, which skips the key: with Unique_Id as
// the key, LastUnlockedLevel becomes #f0 and Gold #f1.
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
// With Written, recordSave sets an empty text as an empty text where the profile's table would
// have the attribute removed.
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
// A text left out of the row decodes to the record's own default, as nothing is found under its
// name.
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
// Clearing Category and saving again removes the attribute from an existing row, because
// recordSave lists absent fields in its REMOVE clause.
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

#define EPISODES(name) \
    Fields<EpisodeUpdateData> { #name, &EpisodeUpdateData::name, Written }
// Decoding looks up just these names; other attributes in the row are passed over and not reported
// as unreadable.
constexpr std::array episodeUpdateFields{EPISODES(AppVersion), EPISODES(Platform), EPISODES(TotalLevels)};
#undef EPISODES

// The device's purchase record first, in the log's order, then what the device and the catalogue add.
#define PURCHASE(name) \
    Fields<PurchaseDetails> { #name, &PurchaseDetails::name, Written }
// One half of a log row, filled from its purchase member. No name here may also stand in
// purchaseLogFields, since both halves end up in one item, where a name can occur once.
constexpr std::array purchaseFields{
    PURCHASE(Unique_Id),   PURCHASE(Id),      PURCHASE(Sku),    PURCHASE(Price),   PURCHASE(Purchase_Date),
    PURCHASE(LevelNumber), PURCHASE(Balance), PURCHASE(Reason), PURCHASE(FbLogin), PURCHASE(CurrentEpisode),
    PURCHASE(LevelRetry),
};
#undef PURCHASE
#define LOGGED(name) \
    Fields<PurchaseLogRow> { #name, &PurchaseLogRow::name, Written }
// The other half, from the members that PurchaseLogRow holds itself. The purchase member is not
// listed, as it is no attribute but a record with a table of its own.
constexpr std::array purchaseLogFields{
    LOGGED(FB_Id),          LOGGED(CurrancyCode), LOGGED(OrderId),      LOGGED(PurchaseToken),   LOGGED(GAID),
    LOGGED(IDFA),           LOGGED(Platform),     LOGGED(SessionCount), LOGGED(ShopOpenCount),   LOGGED(BasePrice),
    LOGGED(PurchasedCoins), LOGGED(InAppType),    LOGGED(UpdatedDate),  LOGGED(UpdatedDateTime), LOGGED(EventName),
};
#undef LOGGED

// Every text of the live-operations rows is written as it stands, an empty one too, as the records' mapping did.
template <class Record>
constexpr Fields<Record> field(std::string_view name, auto Record::* member) {
    // The member's type is deduced and picks the matching form in RecordField::Member. A type that
    // the variant does not hold, such as double, fails to compile, so a new kind of field needs a
    // branch in both the encoder and the decoder.
    return {name, member, Written};
}
// LIVE is defined anew for each record and undefined after its table, because a macro may not be
// redefined with a different body while it stands.
#define LIVE(name) field<PFConstantsData>(#name, &PFConstantsData::name)
constexpr std::array constantsFields{
    LIVE(ConstantName),
    LIVE(Value),
};
#undef LIVE
#define LIVE(name) field<AdsData>(#name, &AdsData::name)
constexpr std::array adsFields{
    LIVE(ConditionTitle),   LIVE(TotalAffectedUsers), LIVE(UsersAvailableForAds),
    LIVE(TotalAdCompleted), LIVE(TotalAdFailed),      LIVE(TotalButtonClicked),
};
#undef LIVE
#define LIVE(name) field<ConditionalOfferData>(#name, &ConditionalOfferData::name)
// Names are matched exactly: the player's attribute is UniqueId here but Unique_Id in the
// profile's table, and Offer_Id here is OfferId in the individual offers.
constexpr std::array conditionalOfferFields{
    LIVE(UniqueId),
    LIVE(OfferDate),
    LIVE(Offer_Id),
    LIVE(Max_IAP),
    LIVE(TotalPurchases),
    LIVE(TransactionsPercentage),
    LIVE(TransactionsToCheck),
    LIVE(MaxIAPInLastTransactions),
    LIVE(Condition_Id),
    LIVE(AppVersion),
    LIVE(Platform),
    LIVE(OfferGiven),
    LIVE(OfferByModule),
    LIVE(UpdatedDate),
    LIVE(UpdatedDateTime),
};
#undef LIVE
#define LIVE(name) field<DynamicOfferDetails>(#name, &DynamicOfferDetails::name)
// Numbers and texts may stand in for each other when a row is read: for an int member a stored
// text "12" gives 12, while "1.5" keeps the default.
constexpr std::array dynamicOfferFields{
    LIVE(OfferId),
    LIVE(Type),
    LIVE(Sku),
    LIVE(Title),
    LIVE(Description),
    LIVE(DiscountValue),
    LIVE(CoinsDiscountValue),
    LIVE(WrapPower),
    LIVE(SwapPower),
    LIVE(ScissorPower),
    LIVE(DartPower),
    LIVE(PlusPower),
    LIVE(MovesPlusPower),
    LIVE(BombStripePower),
    LIVE(OnFire),
    LIVE(DartBoost),
    LIVE(PlusBomb),
    LIVE(Coins),
    LIVE(BundleCoins),
    LIVE(InfiniteLife),
    LIVE(Hours),
    LIVE(DynamoDBName),
    LIVE(CountdownHours),
};
#undef LIVE
#define LIVE(name) field<IndividualUserOfferData>(#name, &IndividualUserOfferData::name)
// Being Written, an empty date or id in this record is stored as an empty text, so the attribute
// is present in the encoded row all the same.
constexpr std::array individualOfferFields{
    LIVE(UniqueId),
    LIVE(OfferDate),
    LIVE(OfferId),
    LIVE(OfferStartDate),
    LIVE(CoinsPurchasedFromShop),
    LIVE(BundlesPurchasedFromShop),
    LIVE(CoinsPurchasedFromLFBanner),
    LIVE(BundlesPurchasedFromLFBanner),
    LIVE(PopupViewed),
    LIVE(PopupClicked),
    LIVE(CoinsPurchasedFromPopup),
    LIVE(BundlesPurchasedFromPopup),
    LIVE(TotalSalePurchases),
    LIVE(OfferByModule),
    LIVE(CountDownButtonClick),
    LIVE(ShopVisit),
    LIVE(OfferStarted),
    LIVE(UpdatedDate),
};
#undef LIVE
#define LIVE(name) field<OfferDataForAllUsers>(#name, &OfferDataForAllUsers::name)
// recordSave sets each field listed here, except the key, to the record's own value. Saving a
// whole record therefore replaces the totals that the row has reached, where an ADD would raise
// them.
constexpr std::array offerTotalsFields{
    LIVE(OfferTitle),
    LIVE(TotalAffectedUsers),
    LIVE(TotalPurchaseFromShop),
    LIVE(CoinsPurchasedFromShop),
    LIVE(BundlesPurchasedFromShop),
    LIVE(TotalPurchaseFromLFBanner),
    LIVE(CoinsPurchasedFromLFBanner),
    LIVE(BundlesPurchasedFromLFBanner),
    LIVE(PopupViewed),
    LIVE(PopupClicked),
    LIVE(TotalPurchaseFromPopup),
    LIVE(CoinsPurchasedFromPopup),
    LIVE(BundlesPurchasedFromPopup),
    LIVE(Amazon),
    LIVE(Google),
    LIVE(Ios),
    LIVE(Samsung),
    LIVE(Facebook),
    LIVE(ShopVisit),
    LIVE(CoinShopVisit),
    LIVE(CountDownButtonClick),
};
#undef LIVE
#define LIVE(name) field<ThemeSaleConditionsData>(#name, &ThemeSaleConditionsData::name)
constexpr std::array themeSaleTotalsFields{
    LIVE(ConditionTitle),
    LIVE(TotalAffectedUsers),
    LIVE(SaleButtonClicked),
    LIVE(PurchasedUsersFromButton),
    LIVE(CoinsPurchasedFromButton),
    LIVE(BundlesPurchasedFromButton),
    LIVE(PopupViewed),
    LIVE(PurchasedUsersFromPopup),
    LIVE(CoinsPurchasedFromPopup),
    LIVE(BundlesPurchasedFromPopup),
};
#undef LIVE
#define LIVE(name) field<StarterOfferData>(#name, &StarterOfferData::name)
// Plateform is the stored name too, taken from the member, so correcting the spelling in the
// record alone would lose touch with the existing rows.
constexpr std::array starterOfferFields{
    LIVE(UniqueId),          LIVE(PopupViewed),    LIVE(OfferType),       LIVE(Plateform),      LIVE(SessionCount),
    LIVE(LastUnlockedLevel), LIVE(LastLevelRetry), LIVE(PlayingDay),      LIVE(OfferShownDate), LIVE(AppVersion),
    LIVE(PurchaseStatus),    LIVE(UpdatedDate),    LIVE(UpdatedDateTime),
};
#undef LIVE

// The result is never empty, so an unknown advertising id is written as "NA" even in tables that
// leave empty texts out.
std::string orNA(const std::string& text) { return text.empty() ? "NA" : text; }

}  // namespace

namespace cloud_fields {
// A span hides the table's length from those who use it. It owns nothing, but the arrays behind it
// last as long as the program, so it can be copied freely.
const std::span<const RecordField<UsersProfileData>> profile = profileFields;
const std::span<const RecordField<PayingUserData>> paying = payingFields;
const std::span<const RecordField<SupportData>> support = supportFields;
const std::span<const RecordField<LevelData>> level = levelFields;
const std::span<const RecordField<PFConstantsData>> constants = constantsFields;
const std::span<const RecordField<AdsData>> ads = adsFields;
const std::span<const RecordField<ConditionalOfferData>> conditionalOffer = conditionalOfferFields;
const std::span<const RecordField<DynamicOfferDetails>> dynamicOffer = dynamicOfferFields;
const std::span<const RecordField<IndividualUserOfferData>> individualOffer = individualOfferFields;
const std::span<const RecordField<OfferDataForAllUsers>> offerTotals = offerTotalsFields;
const std::span<const RecordField<ThemeSaleConditionsData>> themeSaleTotals = themeSaleTotalsFields;
const std::span<const RecordField<StarterOfferData>> starterOffer = starterOfferFields;
// The purchase tables get no span, because a log row needs both of them together and goes through
// encodePurchaseLogRow and decodePurchaseLogRow.
const std::span<const RecordField<EpisodeUpdateData>> episodeUpdate = episodeUpdateFields;
}  // namespace cloud_fields

// InstalledVersion and IpAddress are not touched; whoever fills the record sets them.
void UsersProfileData::take(const DeviceFacts& device) {
    Version = device.version;
    Platform = device.platform;
    DeviceInfo = device.deviceInfo;
    DeviceModel = device.deviceModel;
    DeviceOS = device.deviceOS;
    // The device gives one advertising id, and both attributes get it whatever the platform.
    GAID = IDFA = orNA(device.advertisingId);
}

// The model and the system's version are not copied, as the paying table has no attributes for
// them.
void PayingUserData::take(const DeviceFacts& device) {
    Version = device.version;
    Platform = device.platform;
    DeviceInfo = device.deviceInfo;
    GAID = IDFA = orNA(device.advertisingId);
}

// The same facts under this table's own names: the version becomes AppVersion, and the one
// advertising id has a single attribute.
void SupportData::take(const DeviceFacts& device) {
    AppVersion = device.version;
    Platform = device.platform;
    OS = device.deviceOS;
    Model = device.deviceModel;
    AdvertisingId = orNA(device.advertisingId);
}

// Only the row's own members change; the purchase inside keeps what the device recorded, and the
// log has no attribute for the app's version.
void PurchaseLogRow::take(const DeviceFacts& device) {
    Platform = device.platform;
    GAID = IDFA = orNA(device.advertisingId);
}

AttributeValue decimalAttribute(float value) {
    // Formatting without a precision gives the shortest text that reads back as the same float:
    // 0.1f becomes "0.1", not the longer decimal of its exact value. Should the text not be
    // accepted as a number, 0 is stored.
    return AttributeValue::number(fmt::format("{}", value)).value_or(AttributeValue(0));
}

float decimalOf(std::string_view text) {
    float value = 0;
    // from_chars takes a point as the decimal sign whatever the device's language, so "0.5" reads
    // the same everywhere.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A value too large for a float, such as "1e99", reports an error and reads as 0. "inf" and
    // "nan" parse without an error, so they need the test for a finite value.
    return error == std::errc{} && std::isfinite(value) ? value : 0;
}

Item encodePurchaseLogRow(const PurchaseLogRow& row) {
    // The record type is spelled out because the compiler cannot deduce it from an array that has
    // yet to become a span.
    Item item = encodeRecord<PurchaseDetails>(row.purchase, purchaseFields);
    // merge moves over the entries whose names are not yet present, so on a shared name the
    // purchase's value would stay.
    item.merge(encodeRecord<PurchaseLogRow>(row, purchaseLogFields));
    return item;
}

// Both passes read the same item, and each ignores the other's attributes. No list for unreadable
// names is passed, so a value in a form that its field cannot take quietly keeps the default.
PurchaseLogRow decodePurchaseLogRow(const Item& item) {
    PurchaseLogRow row = decodeRecord<PurchaseLogRow>(item, purchaseLogFields);
    row.purchase = decodeRecord<PurchaseDetails>(item, purchaseFields);
    return row;
}

}  // namespace puffmere
