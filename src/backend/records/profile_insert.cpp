// The insert of the player's row when there is none, and the save that it owes the row when it finds one made
// meanwhile.
#include "backend/records/profile_flow.h"

#include "backend/coins/coins.h"
#include "backend/common_loading.h"
#include "backend/records/purchase_records.h"
#include "backend/records/record_sources.h"
#include "backend/sync_indicator.h"
#include "core/game_controller.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/run_state.h"
#include "platform/cloud_heard.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace profile_flow {
namespace {

// A save that followed an insert which found a row made meanwhile, and that the cloud did not take: it goes again
// when the cloud next answers, unless another save of the device's state has landed by then.
struct OwedSave {
    bool owed = false;
    bool going = false;
    CloudRoad road;
    // The cloud refused a save as written (a row grown beyond what a row may hold): the same save would be refused
    // again, so none is owed until one lands.
    bool refused = false;
};
OwedSave& owedSave() {
    static engine::PerRun<OwedSave> save;
    return *save;
}

void owe(CloudRoad road) {
    owedSave().owed = !owedSave().refused;
    owedSave().road = road;
}

// The owed save goes once at a time; one that the cloud does not take either waits for its next answer.
Routine payOwedSave() {
    OwedSave& owed = owedSave();
    owed.owed = false;
    owed.going = true;
    const Landed landed = std::make_shared<bool>(false);
    co_await inlined(saveMade(owed.road, landed));
    owed.going = false;
    if (!*landed) owe(owed.road);
}

const engine::BeginsEveryRun paysOwedSaves{[] {
    cloudRequestSucceeded.subscribe(engine::thisRun(), [] {
        if (owedSave().owed && !owedSave().going && mayGoOn()) controller().start(payOwedSave());
    });
}};

}  // namespace

void afterRowSaved() {
    owedSave().owed = owedSave().refused = false;
    prefs::NewAWSCoinsUpdate.set(1);
    if (gameData().purchases.GetTotalPurchase() > 0) UpdatePayingUserData();
}

void saveRefusedAsWritten() { owedSave().refused = true; }

Routine insertProfile(Reply<RequestStatus> done, CloudRoad road, bool followed) {
    if (!co_await roadReady(road, {.type = false})) {
        // Whoever waits for the row hears that it was not made; the proxy's cover goes as after any answer.
        if (road.proxy) DisableCommonLoading();
        if (done) done(RequestStatus::Exception);
        co_return;
    }
    // From its first row on, a device keeps what its balance includes: the purchases logged so far, and its own, also
    // one bought while the log was read, which the log may take only after that read.
    if (!coins::keepsCredits()) {
        auto logged = std::make_shared<std::optional<CoinCredits>>();
        co_await inlined(readLoggedCredits(road, profile().UniqueId, logged));
        if (*logged) coins::startCredits(**logged);
    }
    UsersProfileData row = newProfileFromDevice();
    PutItemRequest put{std::string(profileTable), encodeRecord(row, cloud_fields::profile)};
    coins::addToFirstRow(put.item);
    // When a row has come meanwhile, it is the player's: it is refreshed, never replaced.
    put.condition = "attribute_not_exists(Unique_Id)";
    EnableWifiIcon();
    const WriteResult saved = co_await road.tables().putItem(put);
    if (road.proxy) DisableCommonLoading();
    if (saved.error.fault == CloudFault::ConditionFailed) {
        DisableWifiIcon();
        // Whoever waits for this row to hold the device's state hears that it does not yet.
        if (!followed) {
            if (done) done(RequestStatus::Exception);
            co_return;
        }
        // The row is refreshed from the device as a save does, and whoever waits hears once that save has landed.
        const Landed landed = std::make_shared<bool>(false);
        co_await inlined(saveMade(road, landed));
        if (!*landed) owe(road);
        if (done) done(*landed ? RequestStatus::Success : RequestStatus::Exception);
        co_return;
    }
    if (!saved.ok()) {
        DebugLogs("InsertUserData Exception: ", saved.error.message);
        if (done) done(RequestStatus::Exception);
        co_return;
    }
    EnableWifiSuccess();
    prefs::AccountChangePending.set(0);
    prefs::CoinsLostInRestore.set(0);
    // The row holds the device's balance, whatever came to it since a switch.
    coins::settleArrival();
    afterRowSaved();
    if (done) done(RequestStatus::Success);
    if (followed) ProfileSync::OnProfileSaved.raise();
}

}  // namespace profile_flow

void ProfileSync::InsertUserData(Reply<RequestStatus> done, CloudRoad road) {
    if (profile_flow::mayGoOn()) controller().start(profile_flow::insertProfile(std::move(done), road));
}

void DataBaseManager::InsertUserData(const std::function<void(RequestStatus)>& done) {
    ProfileSync::InsertUserData(done);
}

}  // namespace puffmere
