#include "backend/records/purchase_records.h"

#include <set>

#include "backend/cloud_player.h"
#include "backend/cloud_records.h"
#include "backend/coins/coins.h"
#include "backend/event_side.h"
#include "backend/profile_merge.h"
#include "backend/records/account_link.h"
#include "backend/records/profile_sync.h"
#include "backend/records/record_sources.h"
#include "backend/table_requests.h"
#include "backend/tournament_side.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/messages.h"
#include "core/profile.h"
#include "engine/storage/safe_file.h"
#include "platform/kill_point.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"
#include "save/player_counters.h"
#include "services/session_manager.h"

namespace puffmere {
namespace {

constexpr std::string_view logTable = PurchaseLogRow::table;
constexpr std::string_view payingTable = PayingUserData::table;
// A purchase whose number another device took already is numbered again, a few times at most.
constexpr int numberingTries = 3;

bool mayGoOn() { return cloudSync().AWSSync && isInternetAvailable(); }

std::string orNA(std::string text) { return text.empty() ? "NA" : text; }

int wholeNumber(std::string_view text) { return AttributeValue::number(text).value_or(0).integer().value_or(0); }

// A purchase as the log keeps it, with what the device, the store and the catalogue add now.
PurchaseLogRow logRow(PurchaseDetails purchase) {
    PurchaseLogRow row;
    purchase.Unique_Id = profile().UniqueId;
    const std::string sku = purchase.Sku;
    row.purchase = std::move(purchase);
    row.FB_Id = facebookIdOrGuest();
    row.CurrancyCode = orNA(PurchaseRecords::Instance().countrycode);
    const auto [orderId, token] =
        purchaseSources().receipt ? purchaseSources().receipt() : std::pair<std::string, std::string>{};
    row.OrderId = orNA(orderId);
    row.PurchaseToken = orNA(token);
    row.take(deviceFacts());
    // As the session counted it, without starting one where none runs.
    row.SessionCount = prefs::SessionCount.get();
    row.ShopOpenCount = PlayerCounters::GetShopOpenCount();
    row.BasePrice = GetBasePrice(sku);
    row.PurchasedCoins = wholeNumber(GetPurchasedCoins(sku));
    row.InAppType = GetInAppType(sku);
    row.UpdatedDate = serverDateNow();
    row.UpdatedDateTime = serverDateTimeNow();
    return row;
}

// The log's rows of `buyer`, all pages; none when the log cannot be read.
Routine readLog(CloudRoad road, std::string buyer, std::shared_ptr<std::optional<std::vector<Item>>> into) {
    QueryRequest request{std::string(logTable)};
    request.keyCondition = "Unique_Id = :id";
    request.values = {{":id", std::move(buyer)}};
    // A row that landed, and whose landing the game did not hear of, is in it.
    request.consistentRead = true;
    const AllPagesResult read = co_await Answer<AllPagesResult>(
        [&](Reply<AllPagesResult> done) { readAllPages(road.tables(), request, std::move(done)); });
    if (read.ok()) *into = read.items;
}

// One run's sending of the purchases on their way; one asked for meanwhile runs after it.
struct Sending {
    bool running = false, again = false;
};
Sending& sending() {
    static engine::PerRun<Sending> state;
    return *state;
}

// Sends one buyer's rows: a purchase that the log holds by its order id already (its row landed, and the game stopped
// before it knew) is done; the others go in under a number that no other purchase of the buyer has. `ownLanded` once
// one of the player who holds the device went in.
Routine sendRowsOf(CloudRoad road, std::string buyer, std::vector<Item> rows, std::shared_ptr<bool> ownLanded) {
    auto read = std::make_shared<std::optional<std::vector<Item>>>();
    co_await inlined(readLog(road, buyer, read));
    if (!*read) co_return;
    std::set<std::string, std::less<>> orders;
    int top = 0;
    for (const Item& item : **read) {
        const PurchaseLogRow logged = decodePurchaseLogRow(item);
        if (!logged.OrderId.empty() && logged.OrderId != "NA") orders.insert(logged.OrderId);
        top = std::max(top, logged.purchase.Id);
    }
    for (const Item& noted : rows) {
        PurchaseLogRow row = decodePurchaseLogRow(noted);
        if (row.OrderId != "NA" && orders.contains(row.OrderId)) {
            coins::purchaseLogged(noted, buyer);
            continue;
        }
        row.purchase.Unique_Id = buyer;
        row.UpdatedDate = serverDateNow();
        row.UpdatedDateTime = serverDateTimeNow();
        if (road.proxy && row.purchase.Purchase_Date.empty())
            row.purchase.Purchase_Date = generalDateTimeText(IpAddressManager::GetCurrentServerTime());
        // A number that the log holds already (a restore, another device, another account) is never overwritten.
        if (row.purchase.Id <= 0) row.purchase.Id = top + 1;
        bool landed = false;
        for (int attempt = 0; attempt < numberingTries && !landed; ++attempt) {
            PutItemRequest put{std::string(logTable), encodePurchaseLogRow(row)};
            put.condition = "attribute_not_exists(#id)";
            put.names = {{"#id", "Id"}};
            const WriteResult saved = co_await road.tables().putItem(put);
            if (saved.ok()) {
                landed = true;
            } else if (saved.error.fault == CloudFault::ConditionFailed) {
                top = std::max(top, row.purchase.Id);
                row.purchase.Id = top + 1;
            } else {
                DebugLogs("InsertPurchaseData Exception: ", saved.error.message);
                co_return;
            }
        }
        if (!landed) co_return;
        killPoint("purchase-logged");
        top = std::max(top, row.purchase.Id);
        coins::purchaseLogged(noted, buyer);
        if (buyer == profile().UniqueId) *ownLanded = true;
    }
}

}  // namespace

Routine logPurchasesOnTheirWay(CloudRoad road) {
    Sending& state = sending();
    if (coins::purchasesToLog().empty()) co_return;
    if (state.running) {
        // The sending in flight sends these rows too; the caller goes on once it has, so that a log read after this
        // one finds every row that left the device.
        state.again = true;
        co_await until([&state] { return !state.running; });
        co_return;
    }
    state.running = true;
    const auto ownLanded = std::make_shared<bool>(false);
    do {
        state.again = false;
        // By buyer, in the order bought; a row without one is the player's who holds the device.
        std::map<std::string, std::vector<Item>, std::less<>> byBuyer;
        for (const Item& row : coins::purchasesToLog()) {
            const PurchaseLogRow decoded = decodePurchaseLogRow(row);
            const std::string buyer =
                decoded.purchase.Unique_Id.empty() ? profile().UniqueId : decoded.purchase.Unique_Id;
            if (!buyer.empty()) byBuyer[buyer].push_back(row);
        }
        for (auto& [buyer, rows] : byBuyer) {
            co_await inlined(sendRowsOf(road, buyer, std::move(rows), ownLanded));
        }
    } while (state.again);
    state.running = false;
    if (*ownLanded && !road.proxy) ProfileSync::UpdateUserData(road);
}

namespace {

Routine logPurchase(CloudRoad road) {
    if (!co_await roadReady(road)) co_return;
    co_await inlined(logPurchasesOnTheirWay(road));
}

// The account's purchases, logged on a device that holds none, oldest first as they were made: the device counts the
// player as one who has paid, for the paying type, the starter offer and the profile's count.
// The rows and the end of the take-over are stored together, so that a game killed on the way takes them over again.
void takeOverTheLog(const std::vector<PurchaseDetails>& newestFirst) {
    PurchaseLog& log = gameData().purchases;
    const engine::FileBatch together;
    if (log.GetTotalPurchase() == 0 && !newestFirst.empty()) {
        for (auto purchase = newestFirst.rbegin(); purchase != newestFirst.rend(); ++purchase)
            log.CreatePurchaseNodeFromOldData(*purchase);
        log.ReadPurchaseDetails(false);
        eventSide().withdrawStartupOffer();
    }
    prefs::PurchaseLogToTakeOver.erase();
    engine::preferences().save();
    killPoint("purchase-log-taken");
}

Routine readHistory(CloudRoad road) {
    PurchaseRecords& records = PurchaseRecords::Instance();
    QueryRequest request{std::string(logTable)};
    request.keyCondition = "Unique_Id = :id";
    request.values = {{":id", profile().UniqueId}};
    request.scanForward = false;
    const AllPagesResult read = co_await Answer<AllPagesResult>(
        [&](Reply<AllPagesResult> done) { readAllPages(road.tables(), request, std::move(done)); });
    // Each reading starts from nothing, so that a second one in a run counts every purchase once.
    records.lstUserIAPHistory.clear();
    records.lstUserInAppTypes.clear();
    for (const Item& item : read.items) {
        const PurchaseLogRow row = decodePurchaseLogRow(item);
        records.lstUserIAPHistory.push_back(row.purchase);
        records.lstUserInAppTypes.push_back(row.InAppType);
    }
    if (!read.ok()) co_return;
    if (PurchaseRecords::takesOverTheLog()) takeOverTheLog(records.lstUserIAPHistory);
    if (records.lstUserIAPHistory.empty()) co_return;
    if (eventSide().offerAwaitsPurchases() && !levelWorld().IsSpecialModeEnabled)
        PurchaseRecords::OnPurchaseHistoryForOffer.raise();
}

Routine uploadPurchaseFile(CloudRoad road) {
    co_await seconds(1);
    if (!co_await roadReady(road)) co_return;
    if (prefs::PurcahseDataSubmitted.get() != 0) co_return;
    const std::vector<PurchaseDetails>& purchases = gameData().purchases.all();
    if (purchases.empty()) {
        prefs::PurcahseDataSubmitted.set(1);
        co_return;
    }
    std::vector<WriteRequest> writes;
    for (const PurchaseDetails& purchase : purchases) {
        const int number = purchase.Id;
        PurchaseLogRow row = logRow(purchase);
        row.purchase.Id = number;
        Item item = encodePurchaseLogRow(row);
        for (const char* unsent : {"PurchaseToken", "EventName", "InAppType"}) item.erase(unsent);
        writes.push_back({std::move(item)});
    }
    BatchOutcome outcome = co_await Answer<BatchOutcome>([&](Reply<BatchOutcome> done) {
        writeInBatches(road.tables(), std::string(logTable), std::move(writes), std::move(done));
    });
    // What the service did not take goes once more; only a file sent whole is done.
    if (!outcome.error && !outcome.unprocessed.empty()) {
        outcome = co_await Answer<BatchOutcome>([&](Reply<BatchOutcome> done) {
            writeInBatches(road.tables(), std::string(logTable), std::move(outcome.unprocessed), std::move(done));
        });
    }
    if (outcome.error) DebugLogs("UploadPurchaseDataHelper Exception: ", outcome.error.message);
    if (outcome.ok()) prefs::PurcahseDataSubmitted.set(1);
}

// What the paying player's row said when this run last sent it, less the clocks that move on at every sending. It is
// held from the sending on, and forgotten when the row does not stand.
PerRun<std::optional<Item>> payingRowSaid;

Item payingRowFromDevice(const CloudRoad& road) {
    return encodeRecord(payingRecordFromDevice(road.proxy), cloud_fields::paying);
}

Item withoutClocks(Item row) {
    for (const char* clock : {"LastPlayedDate", "UpdatedDate", "UpdatedDateTime"}) row.erase(clock);
    return row;
}

Routine putPayingRow(CloudRoad road, std::string_view failure) {
    Item row = payingRowFromDevice(road);
    *payingRowSaid = withoutClocks(row);
    const WriteResult saved = co_await road.tables().putItem({std::string(payingTable), std::move(row)});
    if (saved.ok()) co_return;
    payingRowSaid->reset();
    DebugLogs(failure, saved.error.message);
}

Routine insertPaying(CloudRoad road) {
    if (co_await roadReady(road)) co_await inlined(putPayingRow(road, "InsertPayingUserData Exception: "));
}

Routine updatePaying(CloudRoad road) {
    if (gameData().purchases.PayingUserType == PayingType::Normal) co_return;
    if (!co_await roadReady(road, {.id = false})) co_return;
    if (profile().UniqueId.empty()) co_return;
    // A refresh that would say what the last one said sends nothing: a purchase refreshes the row at once, and the
    // profile's save that follows the purchase's row in the log would send the same again.
    if (*payingRowSaid == withoutClocks(payingRowFromDevice(road))) co_return;
    const GetItemResult read =
        co_await road.tables().getItem({std::string(payingTable), {{"Unique_Id", profile().UniqueId}}});
    if (!read.ok()) {
        DebugLogs("UpdatePayingUserData LoadAsync Exception: ", read.error.message);
        co_return;
    }
    if (!read.item) {
        PurchaseRecords::Instance().InsertPayingUserData(road);
        co_return;
    }
    // Every value is the device's: the row ends as a new one would.
    co_await inlined(putPayingRow(road, "UpdatePayingUserData SaveAsync Exception: "));
}

}  // namespace

PurchaseSources& purchaseSources() {
    static PurchaseSources sources;
    return sources;
}

std::string GetBasePrice(std::string_view sku) {
    return purchaseSources().catalogue ? purchaseSources().catalogue(sku).basePrice : CatalogueEntry{}.basePrice;
}
std::string GetPurchasedCoins(std::string_view sku) {
    return purchaseSources().catalogue ? purchaseSources().catalogue(sku).coins : CatalogueEntry{}.coins;
}
std::string GetInAppType(std::string_view sku) {
    return purchaseSources().catalogue ? purchaseSources().catalogue(sku).kind : CatalogueEntry{}.kind;
}

std::string GetCurrentEventName() {
    if (levelWorld().IsSpecialModeEnabled) return gameData().specialLevels.DefaultSpecialModecategory;
    if (std::string tournament = tournamentSide().runningName(); !tournament.empty()) return tournament;
    if (eventSide().onGiftLevel()) return "Gift";
    return "Regular";
}

PurchaseRecords& PurchaseRecords::Instance() {
    static engine::PerRun<PurchaseRecords> instance;
    return *instance;
}

void PurchaseRecords::InsertPurchaseData(PurchaseDetails purchase, CloudRoad road) {
    PurchaseLogRow row = logRow(std::move(purchase));
    row.EventName = GetCurrentEventName();
    // The device's count numbers the purchase, unless the log holds that number by the time it is sent.
    row.purchase.Id = std::max(gameData().purchases.GetTotalPurchase(), 1);
    // Kept in the write that grants the purchase, until the log has taken it.
    coins::noteToLog(encodePurchaseLogRow(row));
    if (mayGoOn()) controller().start(logPurchase(road));
}

bool PurchaseRecords::takesOverTheLog() {
    return !profile().UniqueId.empty() && prefs::PurchaseLogToTakeOver.get() == profile().UniqueId;
}

void PurchaseRecords::takeOverAfterAnEarlierSwitch() {
    if (prefs::PurchaseLogTakeOverChecked.get() == 1 || profile().UniqueId.empty()) return;
    const std::string held = prefs::AccountOfProgress.get();
    const bool anAccounts = (!held.empty() && held != GuestFacebookId) || prefs::AccountChangePending.get() == 1;
    {
        // The mark and the end of the look are stored together: a game killed before them looks again.
        const engine::FileBatch together;
        if (anAccounts && gameData().purchases.GetTotalPurchase() == 0 && !prefs::PurchaseLogToTakeOver.exists())
            prefs::PurchaseLogToTakeOver.set(profile().UniqueId);
        prefs::PurchaseLogTakeOverChecked.set(1);
        engine::preferences().save();
    }
    killPoint("purchase-log-marked");
}

void PurchaseRecords::GetCurrentUserInapp(CloudRoad road) {
    if (!profile().UniqueId.empty()) controller().start(readHistory(road));
}

void PurchaseRecords::CheckForPurcahseDetailsXml(CloudRoad road) { controller().start(uploadPurchaseFile(road)); }

void PurchaseRecords::UpdatePayingUserData(CloudRoad road) {
    if (mayGoOn()) controller().start(updatePaying(road));
}

void PurchaseRecords::InsertPayingUserData(CloudRoad road) {
    if (mayGoOn()) controller().start(insertPaying(road));
}

void UpdatePayingUserData() { PurchaseRecords::Instance().UpdatePayingUserData(); }

void DataBaseManager::InsertPurchaseData(const PurchaseDetails& purchase) {
    PurchaseRecords::Instance().InsertPurchaseData(purchase);
}
void DataBaseManager::UpdatePayingUserData() { PurchaseRecords::Instance().UpdatePayingUserData(); }

}  // namespace puffmere
