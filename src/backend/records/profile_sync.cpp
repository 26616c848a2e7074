#include "backend/records/profile_flow.h"

#include <algorithm>

#include "backend/coins/coins.h"
#include "backend/records/purchase_records.h"
#include "backend/records/record_sources.h"
#include "backend/sync_indicator.h"
#include "backend/table_requests.h"
#include "core/game_controller.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/saved_data_notice.h"
#include "save/game_data_manager.h"

namespace puffmere::profile_flow {
namespace {

constexpr std::array<std::string_view, 4> operatorsOwn{"CoinsToAdd", "XmlName", "IsAdEnabledFromServer", "IpAddress"};

// The balance with its coin statistics: what the save of the balance alone writes, and what a save that leaves the
// row's balance as it is leaves.
constexpr std::array<std::string_view, 4> balanceFields{"Gold", "PurchasedCoins", "SpentCoins", "FreeCoins"};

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

Item profileKey(const std::string& uniqueId) { return {{"Unique_Id", uniqueId}}; }

ReadProfile readProfile(Item item) {
    ReadProfile read{std::move(item)};
    read.row = decodeRecord(read.item, cloud_fields::profile, UsersProfileData{}, &read.unreadable);
    for (const std::string& name : read.unreadable)
        engine::logWarning("the profile row's {} is not what the game reads, and the device's own value stands", name);
    return read;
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
    addToClause(save, "SET", "#revision = :nextRevision");
}

// A merge with the row took its balance, so a balance lost with the saved game is back; the player hears of it.
void balanceIsTheRowsAgain() {
    if (prefs::CoinsLostInRestore.get() == 1) coinsCameBackFromCloud();
    prefs::CoinsLostInRestore.set(0);
}

// A save that found the row saved by another device since its read, or a grant taken, goes again from a new read, as
// often as devices that save at once may overtake it.
constexpr int savingTries = 8;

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

}  // namespace

std::span<const RecordField<UsersProfileData>> savedFields(Saved saved) {
    static const std::array<std::vector<RecordField<UsersProfileData>>, 3> fields{
        fieldsSaved(Saved::Everything), fieldsSaved(Saved::AllButTheBalance), fieldsSaved(Saved::TheBalance)};
    return fields[static_cast<size_t>(saved)];
}

bool mayGoOn() { return cloudSync().AWSSync && isInternetAvailable(); }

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

Merged profileSave(const UsersProfileData& row, const ProfileRow& read, const CoinPlan& saved, const CoinPlan& coins) {
    Merged merged{
        recordSave(std::string(profileTable), row,
                   savedFields(saved.leavesBalance ? Saved::AllButTheBalance : Saved::Everything), {"Unique_Id"}),
        coins};
    merged.claims = coins::addToSave(merged.save, read, saved, row.Unique_Id == read.Unique_Id);
    return merged;
}

int purchasesCounted(int onTheDevice, const CoinPlan& plan, CoinCredits logged) {
    logged.merge(CoinCredits(plan.credits));
    const auto known = static_cast<int>(purchasesBrought(DeviceProfile{.credits = logged}, {}).size());
    const auto kept = static_cast<int>(
        purchasesBrought(DeviceProfile{.credits = std::move(logged), .debits = plan.debits}, {}).size());
    return std::max({onTheDevice - (known - kept), kept, 0});
}

void announceLevelFiles(const UsersProfileData& row) {
    const std::vector<std::string> files = levelFileNames(row.XmlName.value_or(""));
    if (!files.empty()) ProfileSync::OnPayingUserLevelFiles.raise(files);
}

// One sync of the player's row: ready, read, merge and take, save, answer. A save that another device's save or grant
// overtook since the read goes again from a new read; the last that is refused is a failure, and the device keeps the
// merges it took for its next sync to bring.
Routine syncProfile(ProfileFlow flow, SharedSync sync, int attempt) {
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
            saveRefusedAsWritten();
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

void rowTookTheDevice(Sync& sync, bool follows) {
    EnableWifiSuccess();
    afterRowSaved();
    if (sync.landed) *sync.landed = true;
    if (sync.leaves) return;
    if (follows) ProfileSync::OnProfileSaved.raise();
}

}  // namespace puffmere::profile_flow
