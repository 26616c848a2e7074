#include "backend/records/profile_sync.h"

#include <algorithm>

#include "app/core/date_time.h"
#include "app/core/game_controller.h"
#include "app/core/messages.h"
#include "app/core/preference_keys.h"
#include "app/core/profile.h"
#include "app/core/social_side.h"
#include "app/core/wallet.h"
#include "backend/common_loading.h"
#include "backend/event_side.h"
#include "backend/live_counters.h"
#include "backend/profile_merge.h"
#include "backend/records/grant_ledger.h"
#include "backend/records/purchase_records.h"
#include "backend/records/record_sources.h"
#include "backend/sync_indicator.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "save/player_counters.h"
#include "services/adverts/ad_controller.h"

namespace puffmere {
namespace {

namespace counters = PlayerCounters;

constexpr std::string_view profileTable = UsersProfileData::table;
constexpr std::array<std::string_view, 4> operatorsOwn{"CoinsToAdd", "XmlName", "IsAdEnabledFromServer", "IpAddress"};

// The fields that a save writes: all but the key's partner values that only the operators set.
std::span<const RecordField<UsersProfileData>> savedFields() {
    static const std::vector<RecordField<UsersProfileData>> fields = [] {
        std::vector<RecordField<UsersProfileData>> kept;
        for (const auto& field : cloud_fields::profile)
            if (std::ranges::find(operatorsOwn, field.name) == operatorsOwn.end()) kept.push_back(field);
        return kept;
    }();
    return fields;
}

Item profileKey(const std::string& uniqueId) { return {{"Unique_Id", uniqueId}}; }

ProfileRow rulesView(const UsersProfileData& row) {
    return {row.Unique_Id.value_or(""), row.LastUnlockedLevel,    row.Gold,        row.CoinsToAdd,
            row.PurchasedCoins,         row.SpentCoins,           row.FreeCoins,   row.FirstPlayingDay.value_or(""),
            row.UserName.value_or(""),  row.XmlName.value_or(""), row.UserOfferId, row.UserOfferStartDate.value_or("")};
}

DeviceProfile deviceView() {
    return {wallet().coins(),
            profile().LastUnlockedLevel,
            counters::GetUserName(false, false),
            DataBaseManager::GetShortUniqueId(),
            prefs::NewAWSCoinsUpdate.get() == 1,
            DataBaseManager::Instance().isUserChanged};
}

std::optional<double> daysSince(const std::optional<std::string>& date) {
    if (!date) return std::nullopt;
    const auto start = parseDateTime(*date);
    if (!start) return std::nullopt;
    return static_cast<double>(IpAddressManager::GetCurrentServerTime() - *start) / 86400.0;
}

// The save of a row. With a grant, it also clears the row's coins to add, on the condition that the row still holds
// the grant that was read, so that two saves never both pay it, and leaves the grant's receipt in the row.
UpdateItemRequest profileSave(const UsersProfileData& row, const std::optional<PendingGrant>& grant) {
    UpdateItemRequest request = recordSave(std::string(profileTable), row, savedFields(), {"Unique_Id"});
    if (grant) {
        request.names.emplace("#grant", "CoinsToAdd");
        request.names.emplace("#receipt", std::string(grant_ledger::receiptAttribute));
        request.values.emplace(":grant", grant->grant);
        request.values.emplace(":nothing", 0);
        request.values.emplace(":receipt", grant->receipt);
        request.update =
            "SET #grant = :nothing, #receipt = :receipt, " + request.update.substr(std::string_view("SET ").size());
        request.condition = "#grant = :grant";
    }
    return request;
}

// The operators' coins, paid now that the row no longer holds them.
void payGrant(int grant) {
    if (grant <= 0) return;
    wallet().add(grant);
    eventSide().withdrawStartupOffer();
    gameData().purchases.CreatePurchaseNodeFromAWS(std::string(OrderFromAWS), "0.99", wallet().coins(),
                                                   reasonCloudCoins);
    prefs::PurcahseedCoinStatus.set(prefs::PurcahseedCoinStatus.get() + grant);
}

void afterRowSaved() {
    prefs::NewAWSCoinsUpdate.set(1);
    if (gameData().purchases.GetTotalPurchase() > 0) UpdatePayingUserData();
}

UsersProfileData decodedProfile(const Item& item) { return decodeRecord(item, cloud_fields::profile); }

// A grant is paid only from the row it was read from: a merged row saved under another id keeps that row's own. A
// grant whose save a killed game left unanswered is settled first, by the receipt that the row holds.
std::optional<PendingGrant> payableGrant(const Item& item, const UsersProfileData& read, const std::string& target) {
    const auto receipt = item.find(grant_ledger::receiptAttribute);
    grant_ledger::settleAfterRead(read.Unique_Id.value_or(""),
                                  receipt != item.end() && receipt->second.type() == AttributeValue::Type::String
                                      ? std::optional(receipt->second.text())
                                      : std::nullopt,
                                  payGrant);
    if (!read.Unique_Id || *read.Unique_Id != target) return std::nullopt;
    return grant_ledger::begin(target, std::max(read.CoinsToAdd, 0), wallet().coins());
}

int coinsOf(const std::optional<PendingGrant>& grant) { return grant ? grant->grant : 0; }

// The answer of a save that took a grant: paid once it landed; kept for the next read when no answer came.
void settleGrant(const std::optional<PendingGrant>& grant, const WriteResult& saved) {
    if (!grant) return;
    if (saved.ok()) return grant_ledger::paid(payGrant);
    grant_ledger::dropped(saved.error.fault != CloudFault::Network);
}

void announceLevelFiles(const UsersProfileData& row) {
    const std::vector<std::string> files = levelFileNames(row.XmlName.value_or(""));
    if (!files.empty()) ProfileSync::OnPayingUserLevelFiles.raise(files);
}

Routine insertProfile(Reply<RequestStatus> done, CloudRoad road) {
    if (!co_await roadReady(road, {.type = false})) {
        // Whoever waits for the row hears that it was not made; the proxy's cover goes as after any answer.
        if (road.proxy) DisableCommonLoading();
        if (done) done(RequestStatus::Exception);
        co_return;
    }
    UsersProfileData row = newProfileFromDevice();
    PutItemRequest put{std::string(profileTable), encodeRecord(row, cloud_fields::profile)};
    // When a row has come meanwhile, it is the player's: it is refreshed, never replaced.
    put.condition = "attribute_not_exists(Unique_Id)";
    EnableWifiIcon();
    const WriteResult saved = co_await road.tables().putItem(put);
    if (road.proxy) DisableCommonLoading();
    if (saved.error.fault == CloudFault::ConditionFailed) {
        DisableWifiIcon();
        ProfileSync::UpdateUserData(road);
        if (done) done(RequestStatus::Success);
        co_return;
    }
    if (!saved.ok()) {
        DebugLogs("InsertUserData Exception: ", saved.error.message);
        if (done) done(RequestStatus::Exception);
        co_return;
    }
    EnableWifiSuccess();
    prefs::AccountChangePending.set(0);
    afterRowSaved();
    if (done) done(RequestStatus::Success);
    ProfileSync::OnProfileSaved.raise();
}

// The row, merged with the device: the coin rule, the progress rule and the device's values, then the grant on top.
Routine mergeLoaded(Item item, UsersProfileData row, CloudRoad road) {
    // After an account switch the row is the other account's, whose coins and progress come over whole.
    if (prefs::AccountChangePending.get() == 1) DataBaseManager::Instance().isUserChanged = true;
    const ProfileLoadInput input{rulesView(row),
                                 deviceView(),
                                 daysSince(row.UserOfferStartDate),
                                 prefs::LimitedOfferCapLimit.get(),
                                 session().IsSpecialModeEnabled,
                                 session().TOTAL_LEVELS};
    const ProfileLoadPlan plan = mergeProfileOnLoad(input);
    eventSide().takeOffer(plan.offer, row.UserOfferId, row.UserOfferStartDate.value_or(""));
    // The advert totals count each player once: as one who reached the adverts, and as one given them by the server.
    if (AdMobController::Instance().CheckIfAdsToBeServed(AdPlacement::Other)) UpdateAdAvailbleUsers();
    if (row.IsAdEnabledFromServer == 1) UpdateAdsAffectedUsers();

    if (plan.coins != wallet().coins()) wallet().setCoins(plan.coins);
    if (plan.adoptCoinStatistics) {
        prefs::PurcahseedCoinStatus.set(row.PurchasedCoins);
        prefs::SpentCoinStatus.set(row.SpentCoins);
        prefs::FreeCoinStatus.set(row.FreeCoins);
    }
    if (plan.adoptProgress) {
        if (!plan.firstPlayingDay.empty()) counters::UpdateFirstPlayingDay(plan.firstPlayingDay);
        profile().LastUnlockedLevel = plan.lastUnlockedLevel;
        if (!plan.uniqueId.empty()) UpdateUniqueId(plan.uniqueId);
    }
    if (!plan.userName.empty()) counters::SetUserName(plan.userName);
    AdMobController::Instance().IsAdvertEnabledFromServer = row.IsAdEnabledFromServer == 1;

    const std::optional<PendingGrant> grant = payableGrant(item, row, DataBaseManager::UniqueId);
    // The load keeps what the row knows better than this device.
    const UsersProfileData kept = row;
    refreshFromDevice(row);
    row.Gold = wallet().coins() + coinsOf(grant);
    row.UserName = kept.UserName;
    row.DeviceModel = kept.DeviceModel;
    row.DeviceOS = kept.DeviceOS;
    row.CoinsToAdd = kept.CoinsToAdd - coinsOf(grant);
    announceLevelFiles(kept);

    const WriteResult saved = co_await road.tables().updateItem(profileSave(row, grant));
    settleGrant(grant, saved);
    if (!saved.ok()) {
        // The device holds the merge; the row holds what it held, grant included, for the next load to pay. The
        // icon shows the failure when its time is up.
        co_return;
    }
    prefs::AccountChangePending.set(0);
    EnableWifiSuccess();
    afterRowSaved();
    ProfileSync::OnProfileSaved.raise();
}

Routine loadProfile(std::string uniqueId, CloudRoad road) {
    if (road.proxy) co_await seconds(0.5f);
    if (!co_await roadReady(road)) co_return;
    if (uniqueId.empty()) uniqueId = DataBaseManager::UniqueId;
    EnableWifiIcon();
    const GetItemResult read =
        co_await road.tables().getItem({std::string(profileTable), profileKey(uniqueId), {}, {}, true});
    if (!read.ok()) {
        DebugLogs("GetUSERDATA ", read.error.message);
        co_return;
    }
    if (!read.item) {
        ProfileSync::InsertUserData({}, road);
        co_return;
    }
    UsersProfileData row = decodedProfile(*read.item);
    // A row without its key is garbled, and nobody's to merge.
    if (!row.Unique_Id || row.Unique_Id->empty()) co_return;
    co_await inlined(mergeLoaded(*read.item, std::move(row), road));
}

// The device is right: the row takes its progress (never lower), balance and values, and keeps the name it has.
Routine saveProfile(CloudRoad road, bool fetchesId) {
    // An account switch's wiped device waits until the other account's profile has been merged.
    if (prefs::AccountChangePending.get() == 1) co_return;
    if (!fetchesId && !road.proxy &&
        (IpAddressManager::Instance().gameUserType == GameUser::NotDefined || DataBaseManager::UniqueId.empty()))
        co_return;
    if (!co_await roadReady(road, {.type = !road.proxy, .id = road.proxy || fetchesId})) co_return;
    const std::string id = DataBaseManager::UniqueId;
    EnableWifiIcon();
    const GetItemResult read =
        co_await road.tables().getItem({std::string(profileTable), profileKey(id), {}, {}, true});
    if (!read.ok()) {
        co_return;
    }
    if (!read.item) {
        ProfileSync::InsertUserData({}, road);
        co_return;
    }
    UsersProfileData row = decodedProfile(*read.item);
    const std::optional<PendingGrant> grant = payableGrant(*read.item, row, id);
    const ProfileSavePlan plan = refreshProfileOnSave(rulesView(row), deviceView(), socialSide().meName());
    if (!row.InstalledVersion || row.InstalledVersion->empty()) row.InstalledVersion = deviceFacts().version;
    refreshFromDevice(row);
    row.Gold = plan.Gold + coinsOf(grant);
    row.LastUnlockedLevel = plan.LastUnlockedLevel;
    if (!plan.UserName.empty()) row.UserName = plan.UserName;
    row.FirstPlayingDay = counters::GetFirstPlayingDay();
    row.OneSignalId = "NA";
    row.PurchasedCoins = prefs::PurcahseedCoinStatus.get();
    row.SpentCoins = prefs::SpentCoinStatus.get();
    row.FreeCoins = prefs::FreeCoinStatus.get();
    row.TotalAdSeen = gameData().statistics.GetTotalAdSeen();
    announceLevelFiles(row);

    const WriteResult saved = co_await road.tables().updateItem(profileSave(row, grant));
    settleGrant(grant, saved);
    if (!saved.ok()) co_return;
    EnableWifiSuccess();
    afterRowSaved();
}

Routine saveCoins(Reply<RequestStatus> done, CloudRoad road) {
    if (prefs::AccountChangePending.get() == 1) co_return;
    // The tables' road shows the cover once the player's type is known, so that a player who has not consented sees
    // none; the proxy's road has no type to wait for and shows it at once.
    if (!road.proxy && !co_await roadReady(road, {.id = false})) co_return;
    EnableCommonLoading();
    if (!co_await roadReady(road)) {
        // No id came: the cover goes and whoever waits hears that nothing was saved.
        DisableCommonLoading();
        if (done) done(RequestStatus::Exception);
        co_return;
    }
    const std::string id = DataBaseManager::UniqueId;
    const GetItemResult read =
        co_await road.tables().getItem({std::string(profileTable), profileKey(id), {}, {}, true});
    if (!read.ok()) {
        DisableCommonLoading();
        if (done) done(RequestStatus::Exception);
        co_return;
    }
    if (!read.item) {
        ProfileSync::InsertUserData(
            [done](RequestStatus status) {
                DisableCommonLoading();
                if (done) done(status);
            },
            road);
        co_return;
    }
    UpdateItemRequest coins{std::string(profileTable), profileKey(id),
                            "SET Gold = :gold, PurchasedCoins = :bought, SpentCoins = :spent, FreeCoins = :free"};
    coins.values = {{":gold", wallet().coins()},
                    {":bought", prefs::PurcahseedCoinStatus.get()},
                    {":spent", prefs::SpentCoinStatus.get()},
                    {":free", prefs::FreeCoinStatus.get()}};
    const WriteResult saved = co_await road.tables().updateItem(coins);
    DisableCommonLoading();
    if (!saved.ok()) {
        DebugLogs("UpdateUserCoins SaveAsync Exception: ", saved.error.message);
        if (done) done(RequestStatus::Exception);
        co_return;
    }
    prefs::NewAWSCoinsUpdate.set(1);
    if (done) done(RequestStatus::Success);
}

bool mayGoOn() { return session().AWSSync && isInternetAvailable(); }

}  // namespace

void ProfileSync::GetUserData(std::string uniqueId, CloudRoad road) {
    if (mayGoOn()) controller().start(loadProfile(std::move(uniqueId), road));
}

void ProfileSync::InsertUserData(Reply<RequestStatus> done, CloudRoad road) {
    if (mayGoOn()) controller().start(insertProfile(std::move(done), road));
}

void ProfileSync::UpdateUserData(CloudRoad road) {
    if (mayGoOn()) controller().start(saveProfile(road, false));
}

void ProfileSync::SaveLinkedProfile(CloudRoad road) {
    if (mayGoOn()) controller().start(saveProfile(road, true));
}

void ProfileSync::UpdateUserCoins(Reply<RequestStatus> done, CloudRoad road) {
    if (mayGoOn()) controller().start(saveCoins(std::move(done), road));
}

void ProfileSync::settleGrantAtLaunch() {
    gameData();  // the balance that the note is compared with
    grant_ledger::settleAtLaunch(payGrant);
}

void DataBaseManager::GetUserData(std::string uniqueId) { ProfileSync::GetUserData(std::move(uniqueId)); }
void DataBaseManager::InsertUserData(const std::function<void(RequestStatus)>& done) {
    ProfileSync::InsertUserData(done);
}
void DataBaseManager::UpdateUserData() { ProfileSync::UpdateUserData(); }
void DataBaseManager::UpdateUserCoins(const std::function<void(RequestStatus)>& done) {
    ProfileSync::UpdateUserCoins(done);
}

}  // namespace puffmere
