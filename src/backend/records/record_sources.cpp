/*
 * Builds the cloud rows' contents from the device at the moment of the call: profile, counters,
 * stored preferences, purchases, levels and clocks. A shared template fills the fields that the
 * profile row and the paying row have in common, and each builder then adds its own on top.
 * Nothing is sent or kept here; callers get a filled row and store it themselves.
 */
#include "backend/records/record_sources.h"

#include "backend/event_side.h"
#include "backend/records/account_link.h"
#include "core/date_time.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/social_side.h"
#include "core/wallet.h"
#include "engine/core/version.h"
#include "platform/device.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "save/player_counters.h"
#include "services/adverts/ad_controller.h"
#include "services/adverts/advert_id.h"
#include "services/session_manager.h"

namespace puffmere {

namespace counters = PlayerCounters;

namespace {

int powerUse(GameRewardType power) { return counters::GetUsedPowerCount(power); }

// What the profile row and the paying player's row both keep of the device: progress, power use, shop counters, the
// days of play and the device's facts. The last play is each row's own.
template <class Row>
void fillPlayerFacts(Row& row, std::string lastPlayedDate) {
    row.Unique_Id = profile().UniqueId;
    row.LastUnlockedLevel = profile().LastUnlockedLevel;
    row.FB_Id = facebookIdOrGuest();
    row.WrapPower = powerUse(GameRewardType::Wrap);
    row.SwapPower = powerUse(GameRewardType::Swap);
    row.ScissorPower = powerUse(GameRewardType::Scissor);
    row.DartPower = powerUse(GameRewardType::Dartpower);
    row.PlusPower = powerUse(GameRewardType::Pluspower);
    row.ShopOpenCount = counters::GetShopOpenCount();
    row.TotalInAppCount = gameData().purchases.GetTotalPurchase();
    // Passed in by the caller because the paying row may want UTC here, while the profile row
    // takes the device's local time.
    row.LastPlayedDate = std::move(lastPlayedDate);
    row.LastLevelStartDate = counters::GetLevelStartDate();
    row.PlayingDay = counters::GetPlayingDay();
    row.UpdatedDate = serverDateNow();
    row.UpdatedDateTime = serverDateTimeNow();
    row.LastLevelRetry = lastLevelRetry();
    row.take(deviceFacts());
}

}  // namespace

// The values go in by position, not by name, and several are plain text, so a change in the order
// of the members of DeviceFacts must be followed here or values could land in the wrong columns.
DeviceFacts deviceFacts() {
    return {std::string(engine::appVersion()),
            std::string(GameDataManager::Platform),
            gameData().DeviceInfo,
            device().model(),
            device().operatingSystem(),
            AdvertIdController::AdvertisingId};
}

std::string facebookIdOrGuest() { return AccountLink::filedUnder(); }

std::string recordsUserName(bool GetShortUId) {
    if (socialSide().isUserLoggedIn() && facebookIdOrGuest() != socialSide().meId())
        return counters::GetChosenUserName(GetShortUId);
    // Reached when nobody is signed in, and also when the signed-in id equals the one the progress
    // is filed under.
    return counters::GetUserName(false, GetShortUId);
}

int lastLevelRetry() {
    const LevelData* record = gameData().levels.GetLevelData(profile().LastUnlockedLevel);
    return record ? record->LevelRetry : 0;
}

std::string localDateTimeNow() { return isoDateTimeText(toLocal(utcNow())); }
std::string serverDateNow() { return isoDateText(IpAddressManager::GetCurrentServerTime()); }
std::string serverDateTimeNow() { return isoDateTimeText(IpAddressManager::GetCurrentServerTime()); }

// Works on a row that already has content: the offer id is read from it as well as written to it,
// so a loaded row must be passed with its old id still in place.
void refreshFromDevice(UsersProfileData& row) {
    fillPlayerFacts(row, localDateTimeNow());
    row.Gold = wallet().coins();
    row.ShowAds = AdMobController::Instance().CheckIfAdsToBeServed(AdPlacement::Other) ? 1 : 0;
    // The personal offer's id, marked once it has ended, and the day of its rows.
    row.UserOfferId = eventSide().storedOfferId(row.UserOfferId);
    // An empty day leaves the row's earlier start date standing.
    if (std::string day = eventSide().offerDay(); !day.empty()) row.UserOfferStartDate = std::move(day);
}

// Kept apart from refreshFromDevice, which sets the balance but not these totals; code that
// refreshes an existing row calls this too if the totals are to go along.
void writeCoinStatistics(UsersProfileData& row) {
    row.PurchasedCoins = prefs::PurcahseedCoinStatus.get();
    row.SpentCoins = prefs::SpentCoinStatus.get();
    row.FreeCoins = prefs::FreeCoinStatus.get();
}

UsersProfileData newProfileFromDevice() {
    UsersProfileData row;
    refreshFromDevice(row);
    row.UserName = recordsUserName(true);
    row.IsAdEnabledFromServer = AdMobController::Instance().IsAdvertEnabledFromServer ? 1 : 0;
    row.XmlName = "NA";
    row.CoinsToAdd = 0;
    row.FirstPlayingDay = counters::GetFirstPlayingDay();
    writeCoinStatistics(row);
    row.TotalAdSeen = gameData().statistics.GetTotalAdSeen();
    row.InstalledVersion = std::string(engine::appVersion());
    // These two come after refreshFromDevice on purpose: it writes the offer fields as well, so
    // setting them earlier would let the device's stored offer into a new row.
    row.UserOfferId = 0;
    row.UserOfferStartDate = "NA";
    return row;
}

// updatePaying compares two results of this function, less LastPlayedDate, UpdatedDate and
// UpdatedDateTime, to skip a sending that would say nothing new. Another field that changes at
// every call would have to be left out there too, or no refresh would be skipped.
PayingUserData payingRecordFromDevice(bool utcClock) {
    PayingUserData paying;
    // The flag moves only the last play; the two update stamps come from the server clock either
    // way.
    fillPlayerFacts(paying, utcClock ? isoDateTimeText(utcNow()) : localDateTimeNow());
    paying.UserType = std::string(payingTypeName(gameData().purchases.PayingUserType));
    paying.Session = sessionManager().SessionCount;
    paying.MaxRetriesForAnyLevel = gameData().levels.GetMaxRetryForAnyLevel();
    paying.MaxSessionsForAnyLevel = counters::GetMaxSessionCount();
    paying.LevelShopCount = counters::GetLevelShopOpenCount();
    paying.LevelPurchaseCount = counters::GetLevelPurchaseCount();
    paying.LastLevelSession = counters::GetLevelSession();
    return paying;
}

}  // namespace puffmere
