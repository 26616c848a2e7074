// The session's load of the player's row: the row, merged with the device by the coin rule, the progress rule and
// the device's values, then the grant on top, and saved back.
#include "backend/records/profile_flow.h"

#include <algorithm>

#include "backend/coins/coins.h"
#include "backend/event_side.h"
#include "backend/live_counters.h"
#include "backend/records/record_sources.h"
#include "backend/sync_indicator.h"
#include "core/date_time.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/storage/safe_file.h"
#include "platform/kill_point.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "save/player_counters.h"
#include "services/adverts/ad_controller.h"

namespace puffmere {
namespace profile_flow {
namespace {

namespace counters = PlayerCounters;

Routine loadReady(SharedSync sync, int /*attempt*/, std::shared_ptr<bool> goesOn) {
    if (sync->road.proxy) co_await seconds(0.5f);
    if (!co_await roadReady(sync->road)) co_return;
    if (sync->id.empty()) sync->id = profile().UniqueId;
    if (sync->playedUnder.empty()) sync->playedUnder = profile().UniqueId;
    EnableWifiIcon();
    *goesOn = true;
}

std::optional<double> daysSince(const std::optional<std::string>& date) {
    if (!date) return std::nullopt;
    const auto start = parseDateTime(*date);
    if (!start) return std::nullopt;
    return static_cast<double>(IpAddressManager::GetCurrentServerTime() - *start) / 86400.0;
}

std::optional<Merged> mergeLoaded(Sync& sync, ReadProfile& read, CoinCredits logged) {
    // A load asked for before the device took another row's id (a guest's session load, answered after its merge with
    // the account's row) is of a player that the device no longer plays: the load of the row it plays now stands.
    if (profile().UniqueId != sync.playedUnder) {
        engine::logInfo("a load of the profile that the device played before it joined another is left");
        return std::nullopt;
    }
    UsersProfileData& row = read.row;
    // After an account switch the row is the other account's, whose coins and progress come over whole.
    if (prefs::AccountChangePending.get() == 1) DataBaseManager::Instance().isUserChanged = true;
    const ProfileRow view = rulesView(read);
    // A merge with another id's row: a guest's first login to a known account.
    const bool withAnotherRow = view.Unique_Id != profile().UniqueId;
    ProfileLoadInput input{view,
                           deviceView(view.Unique_Id),
                           daysSince(row.UserOfferStartDate),
                           prefs::LimitedOfferCapLimit.get(),
                           levelWorld().IsSpecialModeEnabled,
                           levelWorld().TOTAL_LEVELS,
                           std::move(logged)};
    ProfileLoadPlan plan = mergeProfileOnLoad(input);
    eventSide().takeOffer(plan.offer, row.UserOfferId, row.UserOfferStartDate.value_or(""));
    // The advert totals count each player once: as one who reached the adverts, and as one given them by the server.
    if (AdMobController::Instance().CheckIfAdsToBeServed(AdPlacement::Other)) UpdateAdAvailbleUsers();
    if (row.IsAdEnabledFromServer == 1) UpdateAdsAffectedUsers();

    {
        // The balance that the merge takes is the row's from now on: it is stored with the row's id, so that no save
        // of the device's own row ever counts it.
        const engine::FileBatch together;
        coins::take(plan.coins, view);
        if (!plan.uniqueId.empty()) UpdateUniqueId(plan.uniqueId);
        engine::preferences().save();
    }
    sync.playedUnder = profile().UniqueId;
    if (plan.adoptProgress) {
        if (!plan.firstPlayingDay.empty()) counters::UpdateFirstPlayingDay(plan.firstPlayingDay);
        profile().LastUnlockedLevel = plan.lastUnlockedLevel;
        // The locks follow the level at once: the level sync that follows may not come in this session.
        gameData().game.Update_Power_Status();
    }
    if (!plan.userName.empty()) counters::SetUserName(plan.userName);
    AdMobController::Instance().IsAdvertEnabledFromServer = row.IsAdEnabledFromServer == 1;

    // The load keeps what the row knows better than this device.
    const UsersProfileData kept = row;
    refreshFromDevice(row);
    row.Gold = coins::savedBalance(plan.coins);
    row.TotalInAppCount = purchasesCounted(row.TotalInAppCount, plan.coins, input.logged);
    row.UserName = kept.UserName;
    row.DeviceModel = kept.DeviceModel;
    row.DeviceOS = kept.DeviceOS;
    // The row's statistics count what its ledger does, so that the next merge counts the union over them: the row takes
    // the device's, which the merge counted, with the grant that the save takes among the coins bought.
    if (!plan.coins.leavesBalance) coins::writeStatistics(row, plan.coins);
    announceLevelFiles(kept);

    // A try after this one reads the same row again.
    sync.id = view.Unique_Id;
    // The merge goes to the row only while the sync is on and the network is there; otherwise the device keeps it,
    // and the next load brings it.
    if (!mayGoOn()) return std::nullopt;
    coins::saving(plan.coins, true);
    if (withAnotherRow) killPoint("account-merged");
    return profileSave(row, view, plan.coins, plan.coins);
}

void loadSaved(Sync& sync, const Merged&) {
    prefs::AccountChangePending.set(0);
    rowTookTheDevice(sync, true);
}

SharedSync loadOf(std::string uniqueId, CloudRoad road, Landed landed = {}) {
    return std::make_shared<Sync>(
        Sync{.road = road, .id = std::move(uniqueId), .landed = std::move(landed), .playedUnder = profile().UniqueId});
}

Routine loadLanded(SharedSync sync, Reply<bool> done) {
    co_await inlined(syncProfile(loadFlow, sync));
    done(*sync->landed);
}

}  // namespace

// A load not saved leaves the device holding the merge and the row what it held, grant included, for the next load to
// pay; the icon shows the failure when its time is up.
const ProfileFlow loadFlow{loadReady,     insertWhenMissing, leftAsItWas, mergeLoaded,
                           grantAnswered, leftAsItWas,       loadSaved};

}  // namespace profile_flow

void ProfileSync::GetUserData(std::string uniqueId, CloudRoad road) {
    using namespace profile_flow;
    if (mayGoOn()) controller().start(syncProfile(loadFlow, loadOf(std::move(uniqueId), road)));
}

Answer<bool> ProfileSync::LoadProfile(std::string uniqueId, CloudRoad road) {
    using namespace profile_flow;
    return Answer<bool>([uniqueId = std::move(uniqueId), road](Reply<bool> done) mutable {
        if (!mayGoOn()) return done(false);
        controller().start(
            loadLanded(loadOf(std::move(uniqueId), road, std::make_shared<bool>(false)), std::move(done)));
    });
}

void DataBaseManager::GetUserData(std::string uniqueId) { ProfileSync::GetUserData(std::move(uniqueId)); }

}  // namespace puffmere
