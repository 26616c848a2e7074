// The save of the player's row after a change: the device is right, and the row takes its progress (never lower),
// balance and values, and keeps the name it has.
#include "backend/records/profile_flow.h"

#include "backend/coins/coins.h"
#include "backend/records/record_sources.h"
#include "backend/sync_indicator.h"
#include "core/game_controller.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/social_side.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "save/player_counters.h"

namespace puffmere {
namespace profile_flow {
namespace {

namespace counters = PlayerCounters;

Routine saveReady(SharedSync sync, int attempt, std::shared_ptr<bool> goesOn) {
    const CloudRoad road = sync->road;
    // An account switch's wiped device waits until the other account's profile has been merged. Whoever waits for the
    // row to hold the device's state has that merge made and saved first, with what the player did meanwhile on top:
    // a player who leaves, or an insert that found the account's row made meanwhile.
    if (prefs::AccountChangePending.get() == 1) {
        if (sync->landed) {
            sync->id = profile().UniqueId;
            co_await inlined(syncProfile(loadFlow, sync, attempt));
        }
        co_return;
    }
    if (!sync->fetchesId && !road.proxy &&
        (IpAddressManager::Instance().gameUserType == GameUser::NotDefined || profile().UniqueId.empty()))
        co_return;
    if (!co_await roadReady(road, {.type = !road.proxy, .id = road.proxy || sync->fetchesId})) co_return;
    sync->id = profile().UniqueId;
    EnableWifiIcon();
    *goesOn = true;
}

std::optional<Merged> saveProfile(Sync& sync, ReadProfile& read, CoinCredits logged) {
    UsersProfileData& row = read.row;
    const ProfileRow view = rulesView(read);
    // A save that read the row of the id that the device played under before it joined another row is left: the
    // merge with the row it plays now saves its state.
    if (view.Unique_Id != profile().UniqueId) {
        engine::logInfo("a save of the profile that the device played before it joined another is left");
        return std::nullopt;
    }
    const DeviceProfile device = deviceView(view.Unique_Id);
    const ProfileSavePlan plan = refreshProfileOnSave(view, device, socialSide().meName(), logged);
    coins::take(plan.coins, view);
    CoinPlan saved = plan.coins;
    const int balance = coins::savedBalance(plan.coins);
    const int left = sync.joins.empty() ? 0 : leaveTheJoinedAccountsPurchases(sync.joins, saved, balance);
    if (!row.InstalledVersion || row.InstalledVersion->empty()) row.InstalledVersion = deviceFacts().version;
    refreshFromDevice(row);
    row.Gold = balance - left;
    row.TotalInAppCount = purchasesCounted(row.TotalInAppCount, saved, logged);
    row.LastUnlockedLevel = plan.LastUnlockedLevel;
    if (!plan.UserName.empty()) row.UserName = plan.UserName;
    row.FirstPlayingDay = counters::GetFirstPlayingDay();
    row.OneSignalId = "NA";
    coins::writeStatistics(row, plan.coins);
    row.PurchasedCoins -= left;
    row.TotalAdSeen = gameData().statistics.GetTotalAdSeen();
    announceLevelFiles(row);

    // As the load's: a save whose sync or network went since the read is not sent.
    if (!mayGoOn()) return std::nullopt;
    coins::saving(plan.coins, row.Unique_Id == view.Unique_Id);
    return profileSave(row, view, saved, plan.coins);
}

// The profile stands as a row just made does, and the levels follow it.
void profileSaved(Sync& sync, const Merged&) { rowTookTheDevice(sync, sync.fetchesId); }

}  // namespace

const ProfileFlow saveFlow{saveReady,     insertWhenMissing, leftAsItWas, saveProfile,
                           grantAnswered, leftAsItWas,       profileSaved};

Routine saveMade(CloudRoad road, Landed landed) {
    co_await inlined(
        syncProfile(saveFlow, std::make_shared<Sync>(Sync{.road = road, .landed = landed, .fetchesId = true})));
}

}  // namespace profile_flow

void ProfileSync::UpdateUserData(CloudRoad road) {
    using namespace profile_flow;
    if (mayGoOn()) controller().start(syncProfile(saveFlow, std::make_shared<Sync>(Sync{.road = road})));
}

void ProfileSync::SaveMadeProfile(CloudRoad road) {
    using namespace profile_flow;
    if (mayGoOn())
        controller().start(syncProfile(saveFlow, std::make_shared<Sync>(Sync{.road = road, .fetchesId = true})));
}

void DataBaseManager::UpdateUserData() { ProfileSync::UpdateUserData(); }

}  // namespace puffmere
