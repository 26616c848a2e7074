#include "backend/records/record_sources.h"

#include "app/core/date_time.h"
#include "app/core/preference_keys.h"
#include "app/core/profile.h"
#include "app/core/wallet.h"
#include "backend/data_base_manager.h"
#include "backend/event_side.h"
#include "backend/records/account_link.h"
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

}  // namespace

DeviceFacts deviceFacts() {
    return {std::string(engine::appVersion()),
            std::string(GameDataManager::Platform),
            gameData().DeviceInfo,
            device().model(),
            device().operatingSystem(),
            AdvertIdController::AdvertisingId};
}

std::string facebookIdOrGuest() { return AccountLink::filedUnder(); }

int lastLevelRetry() {
    const LevelData* record = gameData().levels.GetLevelData(profile().LastUnlockedLevel);
    return record ? record->LevelRetry : 0;
}

std::string localDateTimeNow() { return isoDateTimeText(toLocal(utcNow())); }
std::string serverDateNow() { return isoDateText(IpAddressManager::GetCurrentServerTime()); }
std::string serverDateTimeNow() { return isoDateTimeText(IpAddressManager::GetCurrentServerTime()); }

void refreshFromDevice(UsersProfileData& row) {
    row.Unique_Id = DataBaseManager::UniqueId;
    row.LastUnlockedLevel = profile().LastUnlockedLevel;
    row.Gold = wallet().coins();
    row.FB_Id = facebookIdOrGuest();
    row.WrapPower = powerUse(GameRewardType::Wrap);
    row.SwapPower = powerUse(GameRewardType::Swap);
    row.ScissorPower = powerUse(GameRewardType::Scissor);
    row.DartPower = powerUse(GameRewardType::Dartpower);
    row.PlusPower = powerUse(GameRewardType::Pluspower);
    row.ShopOpenCount = counters::GetShopOpenCount();
    row.TotalInAppCount = gameData().purchases.GetTotalPurchase();
    row.LastPlayedDate = localDateTimeNow();
    row.LastLevelStartDate = counters::GetLevelStartDate();
    row.ShowAds = AdMobController::Instance().CheckIfAdsToBeServed(AdPlacement::Other) ? 1 : 0;
    row.PlayingDay = counters::GetPlayingDay();
    row.UpdatedDate = serverDateNow();
    row.UpdatedDateTime = serverDateTimeNow();
    row.LastLevelRetry = lastLevelRetry();
    // The personal offer's id, marked once it has ended, and the day of its rows.
    row.UserOfferId = eventSide().storedOfferId(row.UserOfferId);
    if (std::string day = eventSide().offerDay(); !day.empty()) row.UserOfferStartDate = std::move(day);
    row.take(deviceFacts());
}

UsersProfileData newProfileFromDevice() {
    UsersProfileData row;
    refreshFromDevice(row);
    row.UserName = counters::GetUserName(false, true);
    row.IsAdEnabledFromServer = AdMobController::Instance().IsAdvertEnabledFromServer ? 1 : 0;
    row.XmlName = "NA";
    row.CoinsToAdd = 0;
    row.FirstPlayingDay = counters::GetFirstPlayingDay();
    row.PurchasedCoins = prefs::PurcahseedCoinStatus.get();
    row.SpentCoins = prefs::SpentCoinStatus.get();
    row.FreeCoins = prefs::FreeCoinStatus.get();
    row.TotalAdSeen = gameData().statistics.GetTotalAdSeen();
    row.InstalledVersion = std::string(engine::appVersion());
    row.UserOfferId = 0;
    row.UserOfferStartDate = "NA";
    return row;
}

PayingUserData payingRecordFromDevice(bool utcClock) {
    PayingUserData paying;
    paying.Unique_Id = DataBaseManager::UniqueId;
    paying.LastUnlockedLevel = profile().LastUnlockedLevel;
    paying.FB_Id = facebookIdOrGuest();
    paying.WrapPower = powerUse(GameRewardType::Wrap);
    paying.SwapPower = powerUse(GameRewardType::Swap);
    paying.ScissorPower = powerUse(GameRewardType::Scissor);
    paying.DartPower = powerUse(GameRewardType::Dartpower);
    paying.PlusPower = powerUse(GameRewardType::Pluspower);
    paying.ShopOpenCount = counters::GetShopOpenCount();
    paying.TotalInAppCount = gameData().purchases.GetTotalPurchase();
    paying.LastPlayedDate = utcClock ? isoDateTimeText(utcNow()) : localDateTimeNow();
    paying.UserType = std::string(payingTypeName(gameData().purchases.PayingUserType));
    paying.Session = sessionManager().SessionCount;
    paying.LastLevelStartDate = counters::GetLevelStartDate();
    paying.MaxRetriesForAnyLevel = gameData().levels.GetMaxRetryForAnyLevel();
    paying.MaxSessionsForAnyLevel = counters::GetMaxSessionCount();
    paying.LevelShopCount = counters::GetLevelShopOpenCount();
    paying.LevelPurchaseCount = counters::GetLevelPurchaseCount();
    paying.LastLevelSession = counters::GetLevelSession();
    paying.PlayingDay = counters::GetPlayingDay();
    paying.UpdatedDate = serverDateNow();
    paying.UpdatedDateTime = serverDateTimeNow();
    paying.LastLevelRetry = lastLevelRetry();
    paying.take(deviceFacts());
    return paying;
}

}  // namespace puffmere
