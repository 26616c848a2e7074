#include "backend/records/profile_sync.h"

#include <algorithm>

#include "backend/cloud_player.h"
#include "backend/coins/coins.h"
#include "backend/common_loading.h"
#include "backend/event_side.h"
#include "backend/live_counters.h"
#include "backend/profile_merge.h"
#include "backend/records/purchase_records.h"
#include "backend/records/record_sources.h"
#include "backend/sync_indicator.h"
#include "backend/table_requests.h"
#include "core/date_time.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/saved_data_notice.h"
#include "core/social_side.h"
#include "engine/core/run_state.h"
#include "engine/storage/safe_file.h"
#include "platform/cloud_heard.h"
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

// The balance with its coin statistics: what the save of the balance alone writes, and what a save that leaves the
// row's balance as it is leaves.
constexpr std::array<std::string_view, 4> balanceFields{"Gold", "PurchasedCoins", "SpentCoins", "FreeCoins"};

enum class Saved { Everything, AllButTheBalance, TheBalance };

// The fields that a save writes, of all but the values that only the operators set.
std::vector<RecordField<UsersProfileData>> fieldsSaved(Saved saved) {
    std::vector<RecordField<UsersProfileData>> kept;
    for (const auto& field : cloud_fields::profile) {
        if (std::ranges::find(operatorsOwn, field.name) != operatorsOwn.end()) continue;
        const bool ofTheBalance = std::ranges::find(balanceFields, field.name) != balanceFields.end();
        if ((saved == Saved::AllButTheBalance && ofTheBalance) ||
            (saved == Saved::TheBalance && !ofTheBalance && field.name != "Unique_Id"))
            continue;
        kept.push_back(field);
    }
    return kept;
}

std::span<const RecordField<UsersProfileData>> savedFields(Saved saved) {
    static const std::array<std::vector<RecordField<UsersProfileData>>, 3> fields{
        fieldsSaved(Saved::Everything), fieldsSaved(Saved::AllButTheBalance), fieldsSaved(Saved::TheBalance)};
    return fields[static_cast<size_t>(saved)];
}

bool mayGoOn() { return cloudSync().AWSSync && isInternetAvailable(); }

Item profileKey(const std::string& uniqueId) { return {{"Unique_Id", uniqueId}}; }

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
    coins::readRow(read.item, view);
    return view;
}

// The device as a merge with the row of `rowId` sees it.
DeviceProfile deviceView(const std::string& rowId) {
    DeviceProfile device{.LastUnlockedLevel = profile().LastUnlockedLevel,
                         .UserName = recordsUserName(false),
                         .shortId = DataBaseManager::GetShortUniqueId(),
                         .hasSavedItsRow = prefs::NewAWSCoinsUpdate.get() == 1,
                         .isUserChanged = DataBaseManager::Instance().isUserChanged,
                         .Unique_Id = profile().UniqueId};
    coins::readDevice(device, rowId);
    return device;
}

// The coins of the account's purchases, by order id, as its log holds them; none when it cannot be read.
Routine readLoggedCredits(CloudRoad road, std::string uniqueId, std::shared_ptr<std::optional<CoinCredits>> logged) {
    // What this device bought and the log lacks goes in first.
    co_await inlined(logPurchasesOnTheirWay(road));
    QueryRequest request{std::string(PurchaseLogRow::table)};
    request.keyCondition = "Unique_Id = :id";
    request.values = {{":id", uniqueId}};
    // Whatever landed before this read is in it.
    request.consistentRead = true;
    const AllPagesResult read = co_await Answer<AllPagesResult>(
        [&](Reply<AllPagesResult> done) { readAllPages(road.tables(), request, std::move(done)); });
    if (!read.ok()) co_return;
    // What the log took from this device and has lost since goes to it again, and counts as logged.
    std::vector<Item> rows = read.items;
    const std::vector<Item> lost = coins::logRead(uniqueId, rows);
    if (!lost.empty()) co_await inlined(logPurchasesOnTheirWay(road));
    rows.insert(rows.end(), lost.begin(), lost.end());
    *logged = coins::purchasesIn(rows);
}

std::optional<double> daysSince(const std::optional<std::string>& date) {
    if (!date) return std::nullopt;
    const auto start = parseDateTime(*date);
    if (!start) return std::nullopt;
    return static_cast<double>(IpAddressManager::GetCurrentServerTime() - *start) / 86400.0;
}

// A merge with the row, taken on the device, and the save that carries it to the row: `coins` is what its answer pays,
// and `claims` the series that it claims in the row.
struct Merged {
    UpdateItemRequest save;
    CoinPlan coins;
    std::string claims;
};

// The save of a row, with the coins' part (backend/coins/coins.h) of `saved`: a save of the row read is made on the
// condition that no other device took a grant since, and may take the grant.
Merged profileSave(const UsersProfileData& row, const ProfileRow& read, const CoinPlan& saved, const CoinPlan& coins) {
    Merged merged{
        recordSave(std::string(profileTable), row,
                   savedFields(saved.leavesBalance ? Saved::AllButTheBalance : Saved::Everything), {"Unique_Id"}),
        coins};
    merged.claims = coins::addToSave(merged.save, read, saved, row.Unique_Id == read.Unique_Id);
    return merged;
}

// Every save of the row read moves the row's revision on, on the condition that it is still the revision read (a row
// read without one, still without one): two devices that read the row at once cannot both write it, and the one
// refused reads it again and merges anew, so that saves at the same moment end as saves in turn do.
constexpr std::string_view revisionAttribute = "Revision";

void onTheRowAsRead(UpdateItemRequest& save, const Item& read) {
    const auto found = read.find(revisionAttribute);
    const std::string held = found == read.end() ? "attribute_not_exists(#revision)" : "#revision = :revision";
    save.condition = save.condition ? fmt::format("({}) AND {}", *save.condition, held) : held;
    save.names.emplace("#revision", std::string(revisionAttribute));
    if (found != read.end()) save.values.emplace(":revision", found->second);
    // A revision that is not a whole number (written by hand) starts again.
    const std::optional<std::int64_t> at = found == read.end() ? std::nullopt : found->second.integer();
    save.values.emplace(":nextRevision", at && *at >= 0 && *at < INT64_MAX ? *at + 1 : 1);
    const std::string_view set = "SET #revision = :nextRevision";
    save.update = save.update.starts_with("SET ")
                      ? fmt::format("{}, {}", set, save.update.substr(4))
                      : fmt::format("{}{}{}", set, save.update.empty() ? "" : " ", save.update);
}

// A merge with the row took its balance, so a balance lost with the saved game is back; the player hears of it.
void balanceIsTheRowsAgain() {
    if (prefs::CoinsLostInRestore.get() == 1) coinsCameBackFromCloud();
    prefs::CoinsLostInRestore.set(0);
}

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

// The row holds the device's state: a save owed to it is paid.
void afterRowSaved() {
    owedSave().owed = owedSave().refused = false;
    prefs::NewAWSCoinsUpdate.set(1);
    if (gameData().purchases.GetTotalPurchase() > 0) UpdatePayingUserData();
}

void announceLevelFiles(const UsersProfileData& row) {
    const std::vector<std::string> files = levelFileNames(row.XmlName.value_or(""));
    if (!files.empty()) ProfileSync::OnPayingUserLevelFiles.raise(files);
}

// A save that found the row saved by another device since its read, or a grant taken, goes again from a new read, as
// often as devices that save at once may overtake it.
constexpr int savingTries = 8;

// Whoever waits for a sync to hear whether the row took the device's state.
using Landed = std::shared_ptr<bool>;

Routine saveMade(CloudRoad road, Landed landed);

// `followed`: the level sync follows the new row; a leaving player's row is followed by nothing.
Routine insertProfile(Reply<RequestStatus> done, CloudRoad road, bool followed = true) {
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

// What one sync of the row is about; the flows read and fill it as they go.
struct Sync {
    CloudRoad road;
    // The row to read: the player's own, or, for a load, the row of another id.
    std::string id;
    // Whoever waits hears whether the row took the device's state.
    Landed landed;
    // A leaving player's save: nothing follows it, since the device goes over to another player at once. A guest's
    // before it joins the account of another row (`joins`, that row's id) leaves out what that account's row takes.
    bool leaves = false;
    std::string joins;
    // A save that fetches the player's id when it is not known yet, and that the level sync follows.
    bool fetchesId = false;
    // Whoever waits for a coin save.
    Reply<RequestStatus> done;
    // The player id that the device played under when the load was asked for: a load that comes once the device plays
    // under another is left.
    std::string playedUnder;
};
using SharedSync = std::shared_ptr<Sync>;

// What the three syncs of the row do differently at each step of the one story that they share (syncProfile):
//
//   | step      | load                           | save                           | coins                     |
//   |-----------|--------------------------------|--------------------------------|---------------------------|
//   | ready     | each try: the road             | each try: the switch, the road | once: the road, the cover |
//   | no row    | made from the device           | made from the device           | made; the cover goes      |
//   | merge     | the coin and progress rules    | the device is right            | the balance alone         |
//   | answered  | the grant paid; or refused     | the same                       | refused                   |
//   | not saved | quiet: the next load pays      | quiet                          | answered; the cover goes  |
//   | saved     | switch over; the levels follow | the levels follow a made one   | answered; the cover goes  |
struct ProfileFlow {
    // Whether the try numbered `attempt` (from 1) may go on; sets the id to read.
    Routine (*ready)(SharedSync sync, int attempt, std::shared_ptr<bool> goesOn);
    // The row is not there.
    Routine (*missing)(SharedSync sync);
    // The row, or the account's purchase log, could not be read.
    void (*unread)(Sync& sync);
    // The merge, taken on the device; none when nothing is to be saved, whoever waits having been told.
    std::optional<Merged> (*merge)(Sync& sync, ReadProfile& read, CoinCredits logged);
    // The coins' part of the save's answer: a landed save pays the grant that it took. True when the save was refused
    // because another device saved the row or took a grant since the read.
    bool (*answered)(const WriteResult& saved, const Merged& merged);
    void (*failed)(Sync& sync, const WriteResult& saved);
    void (*landed)(Sync& sync, const Merged& merged);
};

// One sync of the player's row: ready, read, merge and take, save, answer. A save that another device's save or grant
// overtook since the read goes again from a new read; the last that is refused is a failure, and the device keeps the
// merges it took for its next sync to bring.
Routine syncProfile(ProfileFlow flow, SharedSync sync, int attempt = 1) {
    for (;; ++attempt) {
        const auto goesOn = std::make_shared<bool>(false);
        co_await inlined(flow.ready(sync, attempt, goesOn));
        if (!*goesOn) co_return;
        auto read = std::make_shared<ProfileAndPurchases>();
        co_await inlined(readProfileAndPurchases(sync->road, sync->id, read));
        if (read->missing) {
            co_await inlined(flow.missing(sync));
            co_return;
        }
        if (!read->profile) {
            flow.unread(*sync);
            co_return;
        }
        std::optional<Merged> merged = flow.merge(*sync, *read->profile, std::move(read->logged));
        if (!merged) co_return;
        if (merged->save.key == profileKey(read->profile->row.Unique_Id.value_or("")))
            onTheRowAsRead(merged->save, read->profile->item);
        const WriteResult saved = co_await sync->road.tables().updateItem(merged->save);
        if (saved.error.fault == CloudFault::Validation) {
            engine::logWarning("the cloud refused the profile's save as written: {}", saved.error.message);
            owedSave().refused = true;
        }
        const bool overtaken = flow.answered(saved, *merged);
        if (saved.ok()) balanceIsTheRowsAgain();
        if (overtaken && attempt < savingTries) continue;
        if (overtaken)
            engine::logWarning(
                "the profile row was saved by another device before each of {} saves; the next sync "
                "merges again",
                savingTries);
        if (saved.ok())
            flow.landed(*sync, *merged);
        else
            flow.failed(*sync, saved);
        co_return;
    }
}

// A row that is missing is made from the device; whoever waits for the sync waits until it has been.
Routine insertWhenMissing(SharedSync sync) {
    if (!sync->landed) {
        ProfileSync::InsertUserData({}, sync->road);
        co_return;
    }
    co_await inlined(
        insertProfile([landed = sync->landed](RequestStatus made) { *landed = made == RequestStatus::Success; },
                      sync->road, !sync->leaves));
}

bool grantAnswered(const WriteResult& saved, const Merged& merged) {
    return coins::answered(saved, merged.coins, merged.claims);
}

void leftAsItWas(Sync&) {}
void leftAsItWas(Sync&, const WriteResult&) {}

// The row holds the device's state: a leaving player's waiter hears it, else `follows` says whether the levels follow.
void rowTookTheDevice(Sync& sync, bool follows) {
    EnableWifiSuccess();
    afterRowSaved();
    if (sync.landed) *sync.landed = true;
    if (sync.leaves) return;
    if (follows) ProfileSync::OnProfileSaved.raise();
}

// The load: the row, merged with the device by the coin rule, the progress rule and the device's values, then the
// grant on top.

Routine loadReady(SharedSync sync, int /*attempt*/, std::shared_ptr<bool> goesOn) {
    if (sync->road.proxy) co_await seconds(0.5f);
    if (!co_await roadReady(sync->road)) co_return;
    if (sync->id.empty()) sync->id = profile().UniqueId;
    if (sync->playedUnder.empty()) sync->playedUnder = profile().UniqueId;
    EnableWifiIcon();
    *goesOn = true;
}

// How many purchases of the account a merge knows by their order ids: those of the balance, and those of the log, less
// those that left it for an account that a guest joined. The row counts them, whichever device saves it last.
int purchasesKnown(const CoinPlan& plan, CoinCredits logged) {
    logged.merge(CoinCredits(plan.credits));
    return static_cast<int>(
        purchasesBrought(DeviceProfile{.credits = std::move(logged), .debits = plan.debits}, {}).size());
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
    row.TotalInAppCount = std::max(row.TotalInAppCount, purchasesKnown(plan.coins, input.logged));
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

// A load not saved leaves the device holding the merge and the row what it held, grant included, for the next load to
// pay; the icon shows the failure when its time is up.
constexpr ProfileFlow loadFlow{loadReady,     insertWhenMissing, leftAsItWas, mergeLoaded,
                               grantAnswered, leftAsItWas,       loadSaved};

// The save: the device is right, and the row takes its progress (never lower), balance and values, and keeps the
// name it has.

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
    // The purchases that go to the account that the guest joins (those of the balance that the merge took, but any that
    // left for another account before) leave this row, never to count in both: each by a debit named after that
    // account, of its coins, or of what the guest has of them where it spent some beyond what it was given, which the
    // account counts as spent. So neither the purchase log nor a copy of the guest's data brings them back here.
    CoinPlan saved = plan.coins;
    const int balance = coins::savedBalance(plan.coins);
    int left = 0;
    const DeviceProfile taken{.credits = plan.coins.credits, .debits = plan.coins.debits};
    for (const auto& [order, coins] : sync.joins.empty() ? CoinCredits{} : purchasesBrought(taken, sync.joins))
        if (const int leaving = std::min(coins, balance - left);
            leaving > 0 && saved.debits.emplace(leftFor(sync.joins, order), leaving).second)
            left += leaving;
    if (!row.InstalledVersion || row.InstalledVersion->empty()) row.InstalledVersion = deviceFacts().version;
    refreshFromDevice(row);
    row.Gold = balance - left;
    row.TotalInAppCount = std::max(row.TotalInAppCount, purchasesKnown(saved, logged));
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

constexpr ProfileFlow saveFlow{saveReady,     insertWhenMissing, leftAsItWas, saveProfile,
                               grantAnswered, leftAsItWas,       profileSaved};

Routine saveLeaving(CloudRoad road, std::string joins, Reply<bool> done) {
    const Landed landed = std::make_shared<bool>(false);
    co_await inlined(
        syncProfile(saveFlow, std::make_shared<Sync>(Sync{
                                  .road = road, .landed = landed, .leaves = true, .joins = joins, .fetchesId = true})));
    done(*landed);
}

Routine saveMade(CloudRoad road, Landed landed) {
    co_await inlined(
        syncProfile(saveFlow, std::make_shared<Sync>(Sync{.road = road, .landed = landed, .fetchesId = true})));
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

// The coin save: the balance is merged with the row as a profile save merges it, so that it takes out of the row no
// credit that another device put there, nor its coins, and is saved on the same condition. The grant that waits in
// the row is left to the next load or save of the profile. The loading cover is up from the start to the answer.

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

SharedSync loadOf(std::string uniqueId, CloudRoad road, Landed landed = {}) {
    return std::make_shared<Sync>(
        Sync{.road = road, .id = std::move(uniqueId), .landed = std::move(landed), .playedUnder = profile().UniqueId});
}

Routine loadLanded(SharedSync sync, Reply<bool> done) {
    co_await inlined(syncProfile(loadFlow, sync));
    done(*sync->landed);
}

}  // namespace

void ProfileSync::GetUserData(std::string uniqueId, CloudRoad road) {
    if (mayGoOn()) controller().start(syncProfile(loadFlow, loadOf(std::move(uniqueId), road)));
}

Answer<bool> ProfileSync::LoadProfile(std::string uniqueId, CloudRoad road) {
    return Answer<bool>([uniqueId = std::move(uniqueId), road](Reply<bool> done) mutable {
        if (!mayGoOn()) return done(false);
        controller().start(
            loadLanded(loadOf(std::move(uniqueId), road, std::make_shared<bool>(false)), std::move(done)));
    });
}

void ProfileSync::InsertUserData(Reply<RequestStatus> done, CloudRoad road) {
    if (mayGoOn()) controller().start(insertProfile(std::move(done), road));
}

void ProfileSync::UpdateUserData(CloudRoad road) {
    if (mayGoOn()) controller().start(syncProfile(saveFlow, std::make_shared<Sync>(Sync{.road = road})));
}

void ProfileSync::SaveMadeProfile(CloudRoad road) {
    if (mayGoOn())
        controller().start(syncProfile(saveFlow, std::make_shared<Sync>(Sync{.road = road, .fetchesId = true})));
}

void ProfileSync::UpdateUserCoins(Reply<RequestStatus> done, CloudRoad road) {
    if (mayGoOn())
        controller().start(syncProfile(coinsFlow, std::make_shared<Sync>(Sync{.road = road, .done = std::move(done)})));
}

Answer<bool> ProfileSync::SaveLeavingProfile(CloudRoad road, std::string joins) {
    return Answer<bool>([road, joins](Reply<bool> done) {
        if (!mayGoOn()) return done(false);
        controller().start(saveLeaving(road, joins, std::move(done)));
    });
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
