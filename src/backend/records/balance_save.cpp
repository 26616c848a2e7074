// The save of the balance alone, for a purchase that waits for it: the balance is merged with the row as a profile
// save merges it, so that it takes out of the row no credit that another device put there, nor its coins, and is saved
// on the same condition. The grant that waits in the row is left to the next load or save of the profile. The loading
// cover is up from the start to the answer.
#include "backend/records/profile_flow.h"

#include "backend/coins/coins.h"
#include "backend/common_loading.h"
#include "backend/records/record_sources.h"
#include "core/game_controller.h"
#include "core/preference_keys.h"
#include "core/profile.h"

namespace puffmere {
namespace profile_flow {
namespace {

// The save of the balance alone, with its coin statistics and the credits that it includes.
Merged coinsSave(const std::string& id, const ProfileRow& read, const CoinPlan& coins) {
    UsersProfileData balance;
    balance.Unique_Id = id;
    balance.Gold = coins::savedBalance(coins);
    writeCoinStatistics(balance);
    Merged merged{recordSave(std::string(profileTable), balance, savedFields(Saved::TheBalance), {"Unique_Id"}), coins};
    merged.claims = coins::addToSave(merged.save, read, coins, true);
    return merged;
}

Routine coinsReady(SharedSync sync, int attempt, std::shared_ptr<bool> goesOn) {
    // The cover is up and the road was ready at the first try.
    if (attempt > 1) {
        *goesOn = true;
        co_return;
    }
    const CloudRoad road = sync->road;
    if (prefs::AccountChangePending.get() == 1) co_return;
    // The tables' road shows the cover once the player's type is known, so that a player who has not consented sees
    // none; the proxy's road has no type to wait for and shows it at once.
    if (!road.proxy && !co_await roadReady(road, {.id = false})) co_return;
    EnableCommonLoading();
    if (!co_await roadReady(road)) {
        // No id came: the cover goes and whoever waits hears that nothing was saved.
        DisableCommonLoading();
        if (sync->done) sync->done(RequestStatus::Exception);
        co_return;
    }
    sync->id = profile().UniqueId;
    *goesOn = true;
}

void answerCoins(Sync& sync, RequestStatus status) {
    DisableCommonLoading();
    if (sync.done) sync.done(status);
}

// The insert is made within the save, so that the purchase that waits hears of it also when the network has gone
// since the read: the insert then answers that it was not made.
Routine insertForCoins(SharedSync sync) {
    co_await inlined(insertProfile(
        [done = sync->done](RequestStatus status) {
            DisableCommonLoading();
            if (done) done(status);
        },
        sync->road));
}

void coinsUnread(Sync& sync) { answerCoins(sync, RequestStatus::Exception); }

std::optional<Merged> mergeCoins(Sync& sync, ReadProfile& read, CoinCredits logged) {
    const ProfileRow view = rulesView(read);
    // The row of the id that the device played under before it joined another row: nothing is saved, and the merge
    // with the row it plays now carries the balance.
    if (view.Unique_Id != profile().UniqueId) {
        answerCoins(sync, RequestStatus::Exception);
        return std::nullopt;
    }
    const CoinPlan plan = mergeCoinsOfBalance(view, deviceView(view.Unique_Id), logged);
    coins::take(plan, view);
    if (plan.leavesBalance) {
        // The row's balance cannot be read and the device holds none of the account's own: the coins stay on the
        // device, and the row's balance waits for a merge that can read it.
        answerCoins(sync, RequestStatus::Success);
        return std::nullopt;
    }
    return coinsSave(sync.id, view, plan);
}

// The coin save notes no grant of its own, so a refusal leaves the note of any other save alone.
bool coinsRefused(const WriteResult& saved, const Merged&) { return saved.error.fault == CloudFault::ConditionFailed; }

void coinsNotSaved(Sync& sync, const WriteResult& saved) {
    DebugLogs("UpdateUserCoins SaveAsync Exception: ", saved.error.message);
    answerCoins(sync, RequestStatus::Exception);
}

void coinsSaved(Sync& sync, const Merged& merged) {
    coins::balanceSaved(merged.coins, merged.claims);
    prefs::NewAWSCoinsUpdate.set(1);
    answerCoins(sync, RequestStatus::Success);
}

constexpr ProfileFlow coinsFlow{coinsReady,   insertForCoins, coinsUnread, mergeCoins,
                                coinsRefused, coinsNotSaved,  coinsSaved};

}  // namespace
}  // namespace profile_flow

void ProfileSync::UpdateUserCoins(Reply<RequestStatus> done, CloudRoad road) {
    using namespace profile_flow;
    if (mayGoOn())
        controller().start(syncProfile(coinsFlow, std::make_shared<Sync>(Sync{.road = road, .done = std::move(done)})));
}

void DataBaseManager::UpdateUserCoins(const std::function<void(RequestStatus)>& done) {
    ProfileSync::UpdateUserCoins(done);
}

}  // namespace puffmere
