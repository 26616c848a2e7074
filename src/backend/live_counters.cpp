/*
 * Adds one player's doings to totals that all players share: the adverts' single row and one row a
 * tier of the theme sale. The service does the adding, on requests built by counterUpdate, so
 * players who count at the same moment do not overwrite each other. Counts that are due once leave
 * a mark in the device's preferences when the service has taken them. The starter pack adds to no
 * total: it puts a row of its own, filled from the profile, the saved levels and the session as
 * they stand once the road is ready.
 */
#include "backend/live_counters.h"

#include <array>

#include "backend/data_base_manager.h"
#include "backend/live_tables.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/version.h"
#include "engine/storage/preferences.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "save/player_counters.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

const IntPref userAvailableForAds{"UserAvailableForAds"};
const IntPref adsEnabledForUser{"AdsEnabledForUser"};

Item adsKey() { return {{"ConditionTitle", std::string(adtablehashkey)}}; }

// Counts once per installation: the mark is set only when the service has taken the count.
void countOnce(const IntPref& mark, std::string_view counter, std::string_view log, const CloudRoad& road) {
    if (mark.get() != 0) return;
    // The answer can come after this function has returned, and the callback holds `mark` by
    // reference, so the mark must live as long as the program, as the two constants above do. A
    // count that was refused or not sent leaves it at 0, and the next call tries again.
    liveUpdate({.log = log, .road = road}, counterUpdate(AdsData::table, adsKey(), {counter}), [&mark](bool counted) {
        if (counted) mark.set(1);
    });
}

// In the order of the enum, whose values start at 1. The texts are row keys and preference names
// as well, so a changed one would look for another row and another mark.
constexpr std::array conditionNames{"Non_Paying",   "Paying_4_99",  "Paying_9_99",
                                    "Paying_19_99", "Paying_49_99", "Paying_79_99"};

}  // namespace

std::string_view themeSaleConditionName(ThemeSaleConditions condition) {
    // Paying_9_99 is 3 and reads index 2. A value outside 1 to 6 throws std::out_of_range; 0 does
    // too, as it wraps round to the largest size_t.
    return conditionNames.at(static_cast<size_t>(condition) - 1);
}

void UpdateAdAvailbleUsers(CloudRoad road) {
    countOnce(userAvailableForAds, "UsersAvailableForAds", "UpdateAdAvailbleUsers Exception: ", road);
}

void UpdateAdsAffectedUsers(CloudRoad road) {
    countOnce(adsEnabledForUser, "TotalAffectedUsers", "UpdateAdsAffectedUsers Exception: ", road);
}

void CheckAdsConditionsTable(CloudRoad road) {
    const AdsData fresh{.ConditionTitle = std::string(adtablehashkey)};
    liveGet({.log = "CheckAdsConditionsTable Exception: ", .road = road},
            {.table = std::string(AdsData::table), .key = adsKey()}, [road, fresh](const std::optional<Item>& row) {
                // A failed read does not get here, since liveGet then answers nothing: an empty
                // `row` means that the read went through and found none.
                if (row) return;
                // InsertAdsConditionData: on the condition that nobody made it meanwhile.
                livePut({.log = "InsertAdsConditionData Exception: ", .road = road},
                        {.table = std::string(AdsData::table),
                         .item = encodeRecord(fresh, cloud_fields::ads),
                         .condition = "attribute_not_exists(#k)",
                         .names = {{"#k", "ConditionTitle"}}});
            });
}

void UpdateAdViewData(AdResponse outcome, CloudRoad road) {
    if (outcome == AdResponse::None) return;
    // Completed raises TotalButtonClicked and TotalAdCompleted by 1 in a single request, so the
    // presses and the outcomes move together. Any outcome but Completed and None counts as failed.
    const std::string_view counter = outcome == AdResponse::Completed ? "TotalAdCompleted" : "TotalAdFailed";
    liveUpdate({.log = "UpdateAdViewData Exception: ", .needs = {.type = true, .id = false}, .road = road},
               counterUpdate(AdsData::table, adsKey(), {"TotalButtonClicked", counter}));
}

// The namespace is spelled out because the bare name would find this member again and call itself
// without end.
void DataBaseManager::UpdateAdViewData(AdResponse outcome) { puffmere::UpdateAdViewData(outcome); }

void InsertStarterOffer(std::string_view offerType, int purchaseStatus, CloudRoad road) {
    // Copied, since the caller's text may be gone by the time the road is ready.
    const std::string type(offerType);
    whenRoadReady(road, {}, [type, purchaseStatus, road](bool ready) {
        if (!ready) return;
        const int level = profile().LastUnlockedLevel;
        // Null when the level has no saved record; the row then says 0 retries.
        const LevelData* record = gameData().levels.GetLevelData(level);
        // Read once, so that the three dates below name the same moment.
        const UnixTime now = IpAddressManager::GetCurrentServerTime();
        const StarterOfferData row{.UniqueId = profile().UniqueId,
                                   .PopupViewed = prefs::StartupOfferShowCount.get(),
                                   .OfferType = type,
                                   .Plateform = std::string(GameDataManager::Platform),
                                   .SessionCount = SessionManager::Instance().SessionCount,
                                   .LastUnlockedLevel = level,
                                   .LastLevelRetry = record ? record->LevelRetry : 0,
                                   .PlayingDay = PlayerCounters::GetPlayingDay(),
                                   .OfferShownDate = isoDateTimeText(now),
                                   .AppVersion = std::string(engine::appVersion()),
                                   .PurchaseStatus = purchaseStatus,
                                   .UpdatedDate = isoDateText(now),
                                   .UpdatedDateTime = isoDateTimeText(now)};
        // Nothing hears of the answer.
        road.tables().putItem(
            {.table = std::string(StarterOfferData::table), .item = encodeRecord(row, cloud_fields::starterOffer)},
            [](WriteResult) {});
    });
}

void DataBaseManager::InsertStarterOfferData(std::string_view offerType, int purchaseStatus) {
    InsertStarterOffer(offerType, purchaseStatus);
}

void CheckThemeSaleConditionsTable(ThemeSaleConditions condition, CloudRoad road) {
    const std::string name(themeSaleConditionName(condition));
    // Starts at 1 because making the row is itself this player's count. A second player who also
    // found no row, but loses the insert, adds 1 to it, which gives 2.
    const ThemeSaleConditionsData fresh{.ConditionTitle = name, .TotalAffectedUsers = 1};
    const LiveCall look{.log = "CheckThemeSaleConditionsTable LoadAsync Exception: ",
                        .needs = {.type = true, .id = false},
                        .road = road};
    ensureRowAndCount(
        {.look = look,
         .insert = {.log = "InsertThemeSaleConditionData PutItemAsync Exception: ", .needs = look.needs, .road = road},
         .count = {.log = "UpdateThemeSaleAffectedUsers Exception: ", .needs = look.needs, .road = road}},
        ThemeSaleConditionsData::table, {{"ConditionTitle", name}}, encodeRecord(fresh, cloud_fields::themeSaleTotals),
        "TotalAffectedUsers", [name](bool counted) {
            // The mark goes by the same text as the row's key, such as "Paying_4_99", and stays
            // unset when neither the insert nor the count was taken.
            if (counted) IntPref{name}.set(1);
        });
}

ThemeSaleConditionsData FillThemeSaleConditionsData(const Item& item) {
    return decodeRecord<ThemeSaleConditionsData>(item, cloud_fields::themeSaleTotals);
}

void UpdateThemeSaleConditionalUsersData(ThemeSaleConditions condition, PurchaseType type, bool isFromPopup,
                                         CloudRoad road) {
    // Coins bought from the popup raise PopupViewed, PurchasedUsersFromPopup and
    // CoinsPurchasedFromPopup by 1 each; a popup closed without a purchase raises PopupViewed
    // alone.
    std::vector<std::string_view> counters{isFromPopup ? "PopupViewed" : "SaleButtonClicked"};
    if (type != PurchaseType::None) {
        counters.push_back(isFromPopup ? "PurchasedUsersFromPopup" : "PurchasedUsersFromButton");
        const bool coins = type == PurchaseType::Coins;
        counters.push_back(isFromPopup ? (coins ? "CoinsPurchasedFromPopup" : "BundlesPurchasedFromPopup")
                                       : (coins ? "CoinsPurchasedFromButton" : "BundlesPurchasedFromButton"));
    }
    // The tier's row must be there already, as CheckThemeSaleConditionsTable makes it: this update
    // is refused on a missing one, and the showing is then not counted.
    liveUpdate({.log = "UpdateThemeSaleConditionalUsersData Exception: ", .road = road},
               counterUpdate(ThemeSaleConditionsData::table,
                             {{"ConditionTitle", std::string(themeSaleConditionName(condition))}}, counters));
}

}  // namespace puffmere
