#include "backend/records/profile_sync.h"

#include <algorithm>

#include "backend/common_loading.h"
#include "backend/event_side.h"
#include "backend/live_counters.h"
#include "backend/profile_merge.h"
#include "backend/records/coin_credits.h"
#include "backend/records/purchase_records.h"
#include "backend/records/record_sources.h"
#include "backend/sync_indicator.h"
#include "backend/table_requests.h"
#include "core/date_time.h"
#include "core/game_controller.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/saved_data_notice.h"
#include "core/social_side.h"
#include "core/wallet.h"
#include "engine/storage/safe_file.h"
#include "platform/kill_point.h"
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

// The receipt of the last grant taken, the operators' mark of the last grant placed, and what the row's balance
// includes; none is a field of the record.
constexpr std::string_view receiptAttribute = "GrantReceipt", placedAttribute = "GrantPlaced",
                           creditsAttribute = "CoinCredits";

// A row read, with the names of the values that it holds in a form the game cannot read.
struct ReadProfile {
    Item item;
    UsersProfileData row;
    std::vector<std::string> unreadable;
};

ReadProfile readProfile(Item item) {
    ReadProfile read{std::move(item)};
    read.row = decodeRecord(read.item, cloud_fields::profile, UsersProfileData{}, &read.unreadable);
    for (const std::string& name : read.unreadable)
        engine::logWarning("the profile row's {} is not what the game reads, and the device's own value stands", name);
    return read;
}

ProfileRow rulesView(const ReadProfile& read) {
    const UsersProfileData& row = read.row;
    const auto readable = [&](std::string_view name, int value) {
        return std::ranges::find(read.unreadable, name) == read.unreadable.end() ? std::optional(value) : std::nullopt;
    };
    ProfileRow view{row.Unique_Id.value_or(""),
                    row.LastUnlockedLevel,
                    readable("Gold", row.Gold),
                    row.CoinsToAdd,
                    readable("PurchasedCoins", row.PurchasedCoins),
                    readable("SpentCoins", row.SpentCoins),
                    readable("FreeCoins", row.FreeCoins),
                    row.FirstPlayingDay.value_or(""),
                    row.UserName.value_or(""),
                    row.XmlName.value_or(""),
                    row.UserOfferId,
                    row.UserOfferStartDate.value_or("")};
    const auto text = [&](std::string_view name) {
        const auto value = read.item.find(name);
        return value != read.item.end() && value->second.is(AttributeValue::Type::String) ? value->second.text()
                                                                                          : std::string();
    };
    view.GrantReceipt = text(receiptAttribute);
    view.GrantPlaced = text(placedAttribute);
    if (const auto credits = read.item.find(creditsAttribute);
        credits != read.item.end() && credits->second.is(AttributeValue::Type::Map)) {
        view.credits.emplace();
        for (const auto& [id, coins] : credits->second.map())
            if (const auto whole = coins.integer(); whole && *whole > 0 && *whole <= INT32_MAX)
                view.credits->emplace(id, static_cast<int>(*whole));
    }
    return view;
}

// The device as a merge with the row of `rowId` sees it.
DeviceProfile deviceView(const std::string& rowId) {
    return {wallet().coins(),
            profile().LastUnlockedLevel,
            counters::GetUserName(false, false),
            DataBaseManager::GetShortUniqueId(),
            prefs::NewAWSCoinsUpdate.get() == 1,
            DataBaseManager::Instance().isUserChanged,
            coin_credits::held(),
            prefs::CoinsLostInRestore.get() == 1,
            coin_credits::ownUncredited(),
            profile().UniqueId,
            coin_credits::unlogged(rowId)};
}

// The coins of the account's purchases, by order id, as its log holds them; none when it cannot be read.
Routine readLoggedCredits(CloudRoad road, std::string uniqueId, std::shared_ptr<std::optional<CoinCredits>> logged) {
    // What this device bought and the log lacks goes in first.
    co_await inlined(logPurchasesOnTheirWay(road));
    QueryRequest request{std::string(PurchaseLogRow::table)};
    request.keyCondition = "Unique_Id = :id";
    request.values = {{":id", uniqueId}};
    const AllPagesResult read = co_await Answer<AllPagesResult>(
        [&](Reply<AllPagesResult> done) { readAllPages(road.tables(), request, std::move(done)); });
    if (!read.ok()) co_return;
    CoinCredits credits;
    for (const Item& item : read.items) {
        const PurchaseLogRow row = decodePurchaseLogRow(item);
        if (row.OrderId.empty() || row.OrderId == "NA" || row.purchase.Sku == OrderFromAWS) continue;
        if (row.PurchasedCoins > 0) credits.emplace(row.OrderId, row.PurchasedCoins);
    }
    *logged = std::move(credits);
}

std::optional<double> daysSince(const std::optional<std::string>& date) {
    if (!date) return std::nullopt;
    const auto start = parseDateTime(*date);
    if (!start) return std::nullopt;
    return static_cast<double>(IpAddressManager::GetCurrentServerTime() - *start) / 86400.0;
}

AttributeValue creditsValue(const CoinCredits& credits) {
    Item map;
    for (const auto& [id, coins] : credits) map.emplace(id, coins);
    return map;
}

// A write made on the condition that no other device took a grant since the row was read, so that none overwrites a
// balance that has one.
void onGrantsAsRead(UpdateItemRequest& request, const ProfileRow& read) {
    request.names.emplace("#receipt", std::string(receiptAttribute));
    request.condition = read.GrantReceipt.empty() ? "attribute_not_exists(#receipt)" : "#receipt = :seen";
    if (!read.GrantReceipt.empty()) request.values.emplace(":seen", read.GrantReceipt);
}

// The save of a row, with the credits that its balance includes. With a grant, it also clears the row's coins to add
// and leaves the grant's receipt, on the condition that the row still holds that grant: its coins, placed as they
// were when it was read. A save of the row read is made
// on the condition that no other device took a grant since, so that none overwrites a balance that has one; a merge
// saved in another row goes as it stands.
UpdateItemRequest profileSave(const UsersProfileData& row, const ProfileRow& read, const CoinPlan& coins) {
    UpdateItemRequest request = recordSave(std::string(profileTable), row, savedFields(), {"Unique_Id"});
    std::string sets = "#credits = :credits";
    request.names.emplace("#credits", std::string(creditsAttribute));
    request.values.emplace(":credits", creditsValue(coins.creditsWithGrant()));
    const bool rowRead = row.Unique_Id == read.Unique_Id;
    if (rowRead) onGrantsAsRead(request, read);
    if (rowRead && coins.clearsGrant()) {
        sets += ", #grant = :nothing, #receipt = :receipt";
        request.names.emplace("#grant", "CoinsToAdd");
        request.values.emplace(":grant", read.CoinsToAdd);
        request.values.emplace(":nothing", 0);
        request.values.emplace(":receipt", coins.grantReceipt);
        *request.condition += " AND #grant = :grant";
        if (!read.GrantPlaced.empty()) {
            request.names.emplace("#placed", std::string(placedAttribute));
            request.values.emplace(":placed", read.GrantPlaced);
            *request.condition += " AND #placed = :placed";
        }
    }
    request.update = request.update.starts_with("SET ") ? "SET " + sets + ", " + request.update.substr(4)
                                                        : "SET " + sets + " " + request.update;
    return request;
}

// What a grant's payment records with its coins: a purchase of the cloud's coins at the new balance, so that the player
// counts as a buyer from now on. The startup offer is withdrawn once it has been written.
void recordGrant() {
    gameData().purchases.CreatePurchaseNodeFromAWS(std::string(OrderFromAWS), "0.99", wallet().coins(),
                                                   reasonCloudCoins);
}

// Before a save: the balance that won, with the coins of the other devices that it lacked, in one write. A grant that
// this device's save took, and whose payment a game stopped on the way left undone, comes among the row's credits,
// and is recorded as its payment would have been.
void takeCoins(const CoinPlan& coins, const ProfileRow& row) {
    const std::string underWay = coin_credits::grantUnderWay();
    const std::optional<CoinCredits> before = coin_credits::held();
    const bool grantFound =
        !underWay.empty() && coins.credits.contains(underWay) && !(before && before->contains(underWay));
    {
        engine::FileBatch together;
        if (coins.adoptCoinStatistics) {
            if (row.PurchasedCoins) prefs::PurcahseedCoinStatus.set(*row.PurchasedCoins);
            if (row.SpentCoins) prefs::SpentCoinStatus.set(*row.SpentCoins);
            if (row.FreeCoins) prefs::FreeCoinStatus.set(*row.FreeCoins);
        }
        coin_credits::hold(coins.coins, coins.credits, coins.credited);
        if (grantFound) recordGrant();
    }
    if (grantFound) eventSide().withdrawStartupOffer();
}

// Before the save that takes a grant is sent, its receipt is noted, for a payment that a stopped game leaves undone.
void noteGrantTaken(const CoinPlan& coins, bool rowRead) {
    if (rowRead && coins.clearsGrant() && coins.grant > 0) coin_credits::noteGrantUnderWay(coins.grantReceipt);
}

// After the save that cleared the grant has landed: the operators' coins, paid with their receipt in one write, so
// that a game stopped on the way pays them at the next read of the row, and never twice. What the balance came to
// include while the save was on its way (a purchase, the credits of another merge) stays with it.
void payGrant(const CoinPlan& coins) {
    killPoint("grant-answered");
    {
        engine::FileBatch together;
        coin_credits::hold(engine::saturatingAdd(wallet().coins(), coins.grant),
                           coins.withGrant(coin_credits::held().value_or(coins.credits)), coins.grant);
        if (coins.grant > 0) recordGrant();
    }
    killPoint("grant-credited");
    if (coins.grant > 0) eventSide().withdrawStartupOffer();
}

// A merge with the row took its balance, so a balance lost with the saved game is back; the player hears of it.
void balanceIsTheRowsAgain() {
    if (prefs::CoinsLostInRestore.get() == 1) coinsCameBackFromCloud();
    prefs::CoinsLostInRestore.set(0);
}

bool grantTakenMeanwhile(const WriteResult& saved) { return saved.error.fault == CloudFault::ConditionFailed; }

// What follows a save that landed: the grant it took is paid, and a balance lost in a restore is the cloud's again. A
// save refused on its condition took nothing: a grant that another device took meanwhile under the same receipt is
// that device's payment, whose coins come here as any other device's do.
void afterSave(const WriteResult& saved, const CoinPlan& coins) {
    if (saved.ok()) {
        if (coins.clearsGrant()) payGrant(coins);
        balanceIsTheRowsAgain();
    } else if (grantTakenMeanwhile(saved)) {
        coin_credits::noteGrantUnderWay({});
    }
}

void afterRowSaved() {
    prefs::NewAWSCoinsUpdate.set(1);
    if (gameData().purchases.GetTotalPurchase() > 0) UpdatePayingUserData();
}

void announceLevelFiles(const UsersProfileData& row) {
    const std::vector<std::string> files = levelFileNames(row.XmlName.value_or(""));
    if (!files.empty()) ProfileSync::OnPayingUserLevelFiles.raise(files);
}

// A save that found a grant taken by another device since its read goes once more, from a new read.
constexpr int savingTries = 2;

Routine insertProfile(Reply<RequestStatus> done, CloudRoad road) {
    if (!co_await roadReady(road, {.type = false})) {
        // Whoever waits for the row hears that it was not made; the proxy's cover goes as after any answer.
        if (road.proxy) DisableCommonLoading();
        if (done) done(RequestStatus::Exception);
        co_return;
    }
    // From its first row on, a device keeps what its balance includes: the purchases logged so far, and its own, also
    // one bought while the log was read, which the log may take only after that read.
    if (!coin_credits::held()) {
        auto logged = std::make_shared<std::optional<CoinCredits>>();
        co_await inlined(readLoggedCredits(road, profile().UniqueId, logged));
        if (*logged && !coin_credits::held())
            coin_credits::hold(wallet().coins(), uncreditedBalanceIncludes(**logged, coin_credits::ownUncredited()));
    }
    UsersProfileData row = newProfileFromDevice();
    PutItemRequest put{std::string(profileTable), encodeRecord(row, cloud_fields::profile)};
    if (const auto credits = coin_credits::held()) put.item.emplace(creditsAttribute, creditsValue(*credits));
    // When a row has come meanwhile, it is the player's: it is refreshed, never replaced.
    put.condition = "attribute_not_exists(Unique_Id)";
    EnableWifiIcon();
    const WriteResult saved = co_await road.tables().putItem(put);
    if (road.proxy) DisableCommonLoading();
    if (saved.error.fault == CloudFault::ConditionFailed) {
        DisableWifiIcon();
        ProfileSync::SaveMadeProfile(road);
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
    prefs::CoinsLostInRestore.set(0);
    afterRowSaved();
    if (done) done(RequestStatus::Success);
    ProfileSync::OnProfileSaved.raise();
}

Routine loadProfile(std::string uniqueId, CloudRoad road, int triesLeft);

// The row, merged with the device: the coin rule, the progress rule and the device's values, then the grant on top.
Routine mergeLoaded(ReadProfile read, CoinCredits logged, CloudRoad road, int triesLeft) {
    UsersProfileData& row = read.row;
    // After an account switch the row is the other account's, whose coins and progress come over whole.
    if (prefs::AccountChangePending.get() == 1) DataBaseManager::Instance().isUserChanged = true;
    const ProfileRow view = rulesView(read);
    ProfileLoadInput input{view,
                           deviceView(view.Unique_Id),
                           daysSince(row.UserOfferStartDate),
                           prefs::LimitedOfferCapLimit.get(),
                           session().IsSpecialModeEnabled,
                           session().TOTAL_LEVELS,
                           std::move(logged)};
    ProfileLoadPlan plan = mergeProfileOnLoad(input);
    eventSide().takeOffer(plan.offer, row.UserOfferId, row.UserOfferStartDate.value_or(""));
    // The advert totals count each player once: as one who reached the adverts, and as one given them by the server.
    if (AdMobController::Instance().CheckIfAdsToBeServed(AdPlacement::Other)) UpdateAdAvailbleUsers();
    if (row.IsAdEnabledFromServer == 1) UpdateAdsAffectedUsers();

    takeCoins(plan.coins, view);
    if (plan.adoptProgress) {
        if (!plan.firstPlayingDay.empty()) counters::UpdateFirstPlayingDay(plan.firstPlayingDay);
        profile().LastUnlockedLevel = plan.lastUnlockedLevel;
        // The locks follow the level at once: the level sync that follows may not come in this session.
        gameData().game.Update_Power_Status();
        if (!plan.uniqueId.empty()) UpdateUniqueId(plan.uniqueId);
    }
    if (!plan.userName.empty()) counters::SetUserName(plan.userName);
    AdMobController::Instance().IsAdvertEnabledFromServer = row.IsAdEnabledFromServer == 1;

    // A merged row saved under another id is not the one read: that one keeps its grant.
    const bool sameRow = view.Unique_Id == profile().UniqueId;
    if (!sameRow) plan.coins.leaveGrant();
    // The load keeps what the row knows better than this device.
    const UsersProfileData kept = row;
    refreshFromDevice(row);
    row.Gold = engine::saturatingAdd(wallet().coins(), plan.coins.grant);
    row.UserName = kept.UserName;
    row.DeviceModel = kept.DeviceModel;
    row.DeviceOS = kept.DeviceOS;
    announceLevelFiles(kept);

    noteGrantTaken(plan.coins, sameRow);
    const WriteResult saved = co_await road.tables().updateItem(profileSave(row, view, plan.coins));
    afterSave(saved, plan.coins);
    if (grantTakenMeanwhile(saved) && triesLeft > 1) {
        controller().start(loadProfile(view.Unique_Id, road, triesLeft - 1));
        co_return;
    }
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

// The row of `id` and the account's logged purchases; nothing when either cannot be read.
struct ProfileAndPurchases {
    std::optional<ReadProfile> profile;
    CoinCredits logged;
    bool missing = false;
};

Routine readProfileAndPurchases(CloudRoad road, std::string id, std::shared_ptr<ProfileAndPurchases> into) {
    const GetItemResult read =
        co_await road.tables().getItem({std::string(profileTable), profileKey(id), {}, {}, true});
    if (!read.ok()) {
        DebugLogs("GetUSERDATA ", read.error.message);
        co_return;
    }
    if (!read.item) {
        into->missing = true;
        co_return;
    }
    ReadProfile profile = readProfile(*read.item);
    // A row without its key is garbled, and nobody's to merge.
    if (!profile.row.Unique_Id || profile.row.Unique_Id->empty()) co_return;
    auto logged = std::make_shared<std::optional<CoinCredits>>();
    co_await inlined(readLoggedCredits(road, *profile.row.Unique_Id, logged));
    if (!*logged) co_return;
    into->profile = std::move(profile);
    into->logged = std::move(**logged);
}

Routine loadProfile(std::string uniqueId, CloudRoad road, int triesLeft) {
    if (road.proxy) co_await seconds(0.5f);
    if (!co_await roadReady(road)) co_return;
    if (uniqueId.empty()) uniqueId = profile().UniqueId;
    EnableWifiIcon();
    auto read = std::make_shared<ProfileAndPurchases>();
    co_await inlined(readProfileAndPurchases(road, uniqueId, read));
    if (read->missing) {
        ProfileSync::InsertUserData({}, road);
        co_return;
    }
    if (!read->profile) co_return;
    co_await inlined(mergeLoaded(std::move(*read->profile), std::move(read->logged), road, triesLeft));
}

// The device is right: the row takes its progress (never lower), balance and values, and keeps the name it has.
Routine saveProfile(CloudRoad road, bool fetchesId, int triesLeft) {
    // An account switch's wiped device waits until the other account's profile has been merged.
    if (prefs::AccountChangePending.get() == 1) co_return;
    if (!fetchesId && !road.proxy &&
        (IpAddressManager::Instance().gameUserType == GameUser::NotDefined || profile().UniqueId.empty()))
        co_return;
    if (!co_await roadReady(road, {.type = !road.proxy, .id = road.proxy || fetchesId})) co_return;
    const std::string id = profile().UniqueId;
    EnableWifiIcon();
    auto read = std::make_shared<ProfileAndPurchases>();
    co_await inlined(readProfileAndPurchases(road, id, read));
    if (read->missing) {
        ProfileSync::InsertUserData({}, road);
        co_return;
    }
    if (!read->profile) co_return;
    UsersProfileData& row = read->profile->row;
    const ProfileRow view = rulesView(*read->profile);
    const ProfileSavePlan plan =
        refreshProfileOnSave(view, deviceView(view.Unique_Id), socialSide().meName(), read->logged);
    takeCoins(plan.coins, view);
    if (!row.InstalledVersion || row.InstalledVersion->empty()) row.InstalledVersion = deviceFacts().version;
    refreshFromDevice(row);
    row.Gold = engine::saturatingAdd(wallet().coins(), plan.coins.grant);
    row.LastUnlockedLevel = plan.LastUnlockedLevel;
    if (!plan.UserName.empty()) row.UserName = plan.UserName;
    row.FirstPlayingDay = counters::GetFirstPlayingDay();
    row.OneSignalId = "NA";
    row.PurchasedCoins = prefs::PurcahseedCoinStatus.get();
    row.SpentCoins = prefs::SpentCoinStatus.get();
    row.FreeCoins = prefs::FreeCoinStatus.get();
    row.TotalAdSeen = gameData().statistics.GetTotalAdSeen();
    announceLevelFiles(row);

    noteGrantTaken(plan.coins, row.Unique_Id == view.Unique_Id);
    const WriteResult saved = co_await road.tables().updateItem(profileSave(row, view, plan.coins));
    afterSave(saved, plan.coins);
    if (grantTakenMeanwhile(saved) && triesLeft > 1) {
        controller().start(saveProfile(road, fetchesId, triesLeft - 1));
        co_return;
    }
    if (!saved.ok()) co_return;
    EnableWifiSuccess();
    afterRowSaved();
    // The profile stands as a row just made does, and the levels follow it.
    if (fetchesId) ProfileSync::OnProfileSaved.raise();
}

// The save of the balance alone, with its coin statistics and the credits that it includes.
UpdateItemRequest coinsSave(const std::string& id, const ProfileRow& read, const CoinPlan& coins) {
    UpdateItemRequest request{std::string(profileTable), profileKey(id),
                              "SET Gold = :gold, PurchasedCoins = :bought, SpentCoins = :spent, FreeCoins = :free, "
                              "#credits = :credits"};
    request.names = {{"#credits", std::string(creditsAttribute)}};
    request.values = {{":gold", coins.coins},
                      {":bought", prefs::PurcahseedCoinStatus.get()},
                      {":spent", prefs::SpentCoinStatus.get()},
                      {":free", prefs::FreeCoinStatus.get()},
                      {":credits", creditsValue(coins.credits)}};
    onGrantsAsRead(request, read);
    return request;
}

// The balance is merged with the row as a profile save merges it, so that it takes out of the row no credit that
// another device put there, nor its coins, and is saved on the same condition, from a new read once when another
// device took a grant meanwhile. The grant that waits in the row is left to the next load or save of the profile.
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
    const std::string id = profile().UniqueId;
    for (int triesLeft = savingTries;; --triesLeft) {
        auto read = std::make_shared<ProfileAndPurchases>();
        co_await inlined(readProfileAndPurchases(road, id, read));
        if (read->missing) {
            ProfileSync::InsertUserData(
                [done](RequestStatus status) {
                    DisableCommonLoading();
                    if (done) done(status);
                },
                road);
            co_return;
        }
        if (!read->profile) {
            DisableCommonLoading();
            if (done) done(RequestStatus::Exception);
            co_return;
        }
        const ProfileRow view = rulesView(*read->profile);
        CoinPlan plan = mergeCoinsOnSave(view, deviceView(view.Unique_Id), read->logged);
        plan.leaveGrant();
        takeCoins(plan, view);
        const WriteResult saved = co_await road.tables().updateItem(coinsSave(id, view, plan));
        if (grantTakenMeanwhile(saved) && triesLeft > 1) continue;
        DisableCommonLoading();
        if (!saved.ok()) {
            DebugLogs("UpdateUserCoins SaveAsync Exception: ", saved.error.message);
            if (done) done(RequestStatus::Exception);
            co_return;
        }
        balanceIsTheRowsAgain();
        prefs::NewAWSCoinsUpdate.set(1);
        if (done) done(RequestStatus::Success);
        co_return;
    }
}

bool mayGoOn() { return session().AWSSync && isInternetAvailable(); }

}  // namespace

UpdateItemRequest grantPlacement(const std::string& uniqueId, std::optional<int> waiting, int coins,
                                 const std::string& mark) {
    UpdateItemRequest request{std::string(profileTable), profileKey(uniqueId)};
    request.names = {{"#grant", "CoinsToAdd"}};
    request.values = {{":coins", coins}};
    if (waiting && *waiting > 0) {
        request.update = "ADD #grant :coins";
        request.condition = "#grant = :seen";
        request.values.emplace(":seen", *waiting);
    } else {
        request.update = "SET #grant = :coins, #placed = :mark";
        request.condition = "attribute_exists(#id) AND (attribute_not_exists(#grant) OR NOT (#grant > :none))";
        request.names.emplace("#id", "Unique_Id");
        request.names.emplace("#placed", std::string(placedAttribute));
        request.values.emplace(":mark", mark);
        request.values.emplace(":none", 0);
    }
    request.returnValues = ReturnValues::UpdatedNew;
    return request;
}

void ProfileSync::GetUserData(std::string uniqueId, CloudRoad road) {
    if (mayGoOn()) controller().start(loadProfile(std::move(uniqueId), road, savingTries));
}

void ProfileSync::InsertUserData(Reply<RequestStatus> done, CloudRoad road) {
    if (mayGoOn()) controller().start(insertProfile(std::move(done), road));
}

void ProfileSync::UpdateUserData(CloudRoad road) {
    if (mayGoOn()) controller().start(saveProfile(road, false, savingTries));
}

void ProfileSync::SaveMadeProfile(CloudRoad road) {
    if (mayGoOn()) controller().start(saveProfile(road, true, savingTries));
}

void ProfileSync::UpdateUserCoins(Reply<RequestStatus> done, CloudRoad road) {
    if (mayGoOn()) controller().start(saveCoins(std::move(done), road));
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
