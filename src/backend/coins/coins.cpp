#include "backend/coins/coins.h"

#include <array>
#include <functional>
#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "backend/cloud_records.h"
#include "backend/event_side.h"
#include "backend/profile_merge.h"
#include "core/date_time.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/wallet.h"
#include "engine/core/arithmetic.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/run_state.h"
#include "engine/storage/cipher.h"
#include "engine/storage/safe_file.h"
#include "platform/attribute_json.h"
#include "platform/device.h"
#include "platform/kill_point.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"

namespace puffmere::coins {
namespace {

// The coins' attributes of a profile row, none of them a field of the record: the receipt of the last grant taken, the
// mark of the grant's placement, what the row's balance includes, and the marks of the switches whose coins it took
// in, added to one by one (a row may hold a single one of a single mark as well).
constexpr std::string_view receiptAttribute = "GrantReceipt", placedAttribute = "GrantPlaced",
                           creditsAttribute = "CoinCredits", arrivalsAttribute = "ArrivalsTaken",
                           arrivalAttribute = "ArrivalTaken";
// The row's ledger beside its credits: the debits that its balance includes, and the base beneath them, which every
// device of the account takes.
constexpr std::string_view debitsAttribute = "CoinDebits", baseAttribute = "CoinBase";

// "ID=COINS" joined by "|": order ids and receipts hold neither sign.
const engine::StringPref creditsKey{"CoinCredits"};
// This device's own purchases, in the same form, while it keeps no credits yet: its balance has their coins, and the
// credits that it comes to keep take them in.
const engine::StringPref ownKey{"OwnPurchasesUncredited"};
const engine::StringPref grantKey{"GrantUnderWay"};
// The series of the coins that the game gives the player on this device, a draw of its own, and the place of the next
// coin: every coin given on it has its own place, whoever holds the device.
const engine::StringPref givenSeriesKey{"GivenCoinsSeries"};
// The copy of the data that the series was drawn for: this computer and the data folder's place on it, hashed.
const engine::StringPref seriesOfKey{"GivenCoinsSeriesOf"};
// The place of the next coin of each of the device's series, in the order of `deviceSeries`: coins given, handed back,
// spent, and taken for what can still be handed back.
const std::array<engine::IntPref, 4> placedKeys{
    engine::IntPref{"GivenCoinsPlaced"}, engine::IntPref{"ReturnedCoinsPlaced"}, engine::IntPref{"SpentCoinsPlaced"},
    engine::IntPref{"TakenCoinsPlaced"}};
enum Kind : size_t { coinsGiven, coinsReturned, coinsSpent, coinsTaken };
// The balance's debits, in the form of its credits; the coins that its ledger is below none, which the balance shows
// as none and later credits pay first; and the row whose ledger the balance is in.
const engine::StringPref debitsKey{"CoinDebits"};
const engine::IntPref debtKey{"CoinDebt"};
const engine::StringPref ledgerOfKey{"CoinLedgerOf"};
// The purchases on their way to the log: their rows, as the services' JSON form of a list.
const engine::StringPref toLogKey{"PurchasesToLog"};
// The last of this device's purchases that the log took, each under its buyer's id, in the same form: a cut of the
// cloud that loses its last writes may lose them, and they go again. Every one that the log took in the last week is
// kept, and never fewer than the last 25, however many came in between: a cut loses at most what the cloud took since
// it last wrote its tables through, which is far less than a week of them.
const engine::StringPref loggedKey{"PurchasesLogged"};
constexpr size_t keptLogged = 25;
constexpr UnixTime keptLoggedFor = 7 * 24 * 3600;
// A device that came over to another account by a switch, until that account's row holds its balance: the switch's
// mark, which that save leaves in the row. What the player earns and spends meanwhile is named in the device's ledger
// as every change is, and comes to the row by its names.
const engine::StringPref arrivalKey{"ArrivalMark"};
// What games before kept beside the mark: the balances that the device stood on and had sent, and the coin statistics
// at each, which their book moved with every change that it named.
constexpr std::array<std::string_view, 6> formerArrivalKeys{"ArrivalBase",      "ArrivalSentBase",
                                                            "ArrivalSpentBase", "ArrivalSentSpentBase",
                                                            "ArrivalFreeBase",  "ArrivalSentFreeBase"};

std::string text(const CoinCredits& credits) {
    std::string joined;
    for (const auto& [id, coins] : credits) joined = withEntry(joined, id, coins);
    return joined;
}

CoinCredits parsed(const std::string& joined) {
    CoinCredits credits;
    for (const std::optional<NamedCoins>& entry : listedCoins(joined))
        if (entry) credits.emplace(entry->name, entry->coins);
    return credits;
}

std::vector<Item> rowsIn(const std::string& text) {
    std::vector<Item> rows;
    if (text.empty()) return rows;
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        engine::logWarning("the purchases on their way to the log cannot be read, and are left out");
        return rows;
    }
    for (const nlohmann::json& entry : list)
        if (auto row = itemFromJson(entry)) rows.push_back(std::move(*row));
    return rows;
}

std::string textOf(const std::vector<Item>& rows) {
    nlohmann::json list = nlohmann::json::array();
    for (const Item& row : rows) list.push_back(toJson(row));
    return list.dump();
}

// A value kept under its key; none where it is none (an empty text, or 0).
template <typename Pref, typename Value>
void keep(const Pref& key, const Value& value) {
    if (value == Value{})
        key.erase();
    else
        key.set(value);
}

void keep(const engine::StringPref& key, const std::vector<Item>& rows) { keep(key, rows.empty() ? "" : textOf(rows)); }

void keepToLog(const std::vector<Item>& rows) {
    keep(toLogKey, rows);
    engine::preferences().save();
}

std::string textIn(const Item& item, std::string_view name) {
    const auto found = item.find(name);
    return found != item.end() && found->second.is(AttributeValue::Type::String) ? found->second.text() : std::string();
}

std::optional<CoinCredits> held() {
    return creditsKey.exists() ? std::optional(parsed(creditsKey.get())) : std::nullopt;
}

CoinCredits ownUncredited() { return parsed(ownKey.get()); }

bool arriving() { return arrivalKey.exists(); }

// A mark that no other device draws: of a series of coins given, or of an arrival.
std::string drawnMark() { return fmt::format("{:08x}{:08x}", std::random_device{}(), std::random_device{}()); }

// This copy of the data: the computer, and the data folder's place on it.
std::string thisCopy() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(engine::dataFolder(), error);
    return engine::cipher::toHex(engine::cipher::sha256(
        fmt::format("coins series\n{}\n{}", device().machine(), (error ? engine::dataFolder() : folder).string())));
}

// A copy of the data folder (on another computer, or in another folder) holds the series and places of the folder that
// it was copied from, and would book its next changes at the places of that folder's. A series belongs to the copy
// that drew it: every other copy draws one of its own before it books anything, and the folder in its own place keeps
// its series, also when it was put back there from a backup. A series from before series were bound to their copy
// stays with the folder that holds it.
void keepSeriesToItsCopy() {
    if (!givenSeriesKey.exists()) return;
    if (!seriesOfKey.exists())
        seriesOfKey.set(thisCopy());
    else if (seriesOfKey.get() != thisCopy())
        givenSeriesKey.erase();
}

// A folder and its copy put in one place in turn (a backup put back, or the two swapped) hold one series, and would
// book changes at the same places while the row lacks the other's. So each launch claims the series in the row with a
// mark of its own as it saves the ledger (an attribute of each series, so that devices that save at once keep theirs),
// and the device keeps the last claim that landed: a merge that finds another leaves the series to its launch.
constexpr std::string_view claimPrefix = "CoinSeriesClaim-", foldedAttribute = "CoinFolded";
const engine::StringPref claimKey{"GivenCoinsClaim"};
// When the last series that this copy drew was drawn, and when the last that it had as a save of it last landed; and
// the series that it closed, each with the claim of it that the row took last: "SERIES CLAIM" joined by "|".
const engine::IntPref drawnKey{"GivenCoinsDrawn"}, drawnWhenSavedKey{"GivenCoinsDrawnWhenSaved"};
constexpr UnixTime seriesEpoch = 1767225600;  // 2026-01-01, in the seconds of the series drawn
const engine::StringPref closedKey{"GivenCoinsClosed"};
// What the series that the row had folded gave and spent, as the last merge read it: "given=N|spent=N".
const engine::StringPref foldedCountsKey{"CoinFoldedCounts"};

std::map<std::string, std::string, std::less<>> closedSeries() {
    std::map<std::string, std::string, std::less<>> closed;
    for (const std::string& entry : split(closedKey.get(), '|'))
        if (const auto space = entry.find(' '); space != std::string::npos)
            closed.emplace(entry.substr(0, space), entry.substr(space + 1));
    return closed;
}

void keepClosed(const std::map<std::string, std::string, std::less<>>& closed) {
    std::string text;
    for (const auto& [series, claim] : closed) text += fmt::format("{}{} {}", text.empty() ? "" : "|", series, claim);
    keep(closedKey, text);
}

std::string copyOfSeries() { return thisCopy().substr(0, 8); }

// Whether the row holds this run's claim, whether it drew a series, and its mark.
struct SeriesThisRun {
    bool claimed = false, drew = false;
    std::string mark = drawnMark();
};
SeriesThisRun& seriesThisRun() {
    static engine::PerRun<SeriesThisRun> state;
    return *state;
}

// A run that moves coins before the row holds its claim of the series names them at a series drawn for it. A device
// whose balance has never met a row has no places that another could hold.
bool drawsForThisRun() {
    const SeriesThisRun& run = seriesThisRun();
    return !run.claimed && !run.drew && (keepsCredits() || arriving());
}

// Writes the preferences in the batch open if any changed since `before`. Others that wait are left to the writer, so
// that a save of a row that changes nothing on the device does not write them at once.
void keepChangesSince(std::uint64_t before) {
    if (engine::preferences().changes() != before) engine::preferences().save();
}

CoinCredits debits() { return parsed(debitsKey.get()); }

// The balance as its ledger has it: below none where the device owes coins.
int ledgerBalance() { return engine::saturatingAdd(wallet().coins(), -std::max(debtKey.get(), 0)); }

// The coins that a ledger's balance shows, never below none, with the rest owed; the caller sets them once the
// preferences are written.
int owing(int balance) {
    const CoinLedger ledger{balance};
    keep(debtKey, ledger.owed());
    return ledger.shown();
}

void show(int coins) {
    if (coins != wallet().coins()) wallet().setCoins(coins);
}

// A change of the device's credits (`creditsKept()`: among its own purchases while it keeps none yet) or debits.
const engine::StringPref& creditsKept() { return keepsCredits() ? creditsKey : ownKey; }
void change(const engine::StringPref& key, const std::function<void(CoinCredits&)>& change) {
    CoinCredits entries = parsed(key.get());
    change(entries);
    key.set(text(entries));
}

// A change of the balance that the game's rules did not make, named under a mark of its own as an arrival from outside.
void nameFromOutside(int by) {
    const std::string id = arrivalCredit(drawnMark(), 0, 0);
    if (by > 0) change(creditsKept(), [&](CoinCredits& credits) { credits.emplace(id, by); });
    if (by < 0) change(debitsKey, [&](CoinCredits& debited) { debited.emplace(id, engine::saturatingNegate(by)); });
}

// A switch that a game before kept with its bases: what lies above the balance that the device stood on, or had sent
// with the mark, is what the player did that its book did not name, which is named now, once.
void nameFormerArrival() {
    const engine::IntPref stood{std::string(formerArrivalKeys[0])}, sent{std::string(formerArrivalKeys[1])};
    if (!stood.exists()) return;
    engine::FileBatch together;
    if (arriving()) nameFromOutside(engine::saturatingAdd(wallet().coins(), -(sent.exists() ? sent : stood).get()));
    for (const std::string_view key : formerArrivalKeys) engine::IntPref{std::string(key)}.erase();
    engine::preferences().save();
}

// The balance (as its ledger has it) and what it includes, with the coins that came with them counted as bought, in
// one write. A grant under way that they include is paid.
void hold(const CoinLedger& ledger, int bought = 0) {
    engine::FileBatch together;
    const std::uint64_t before = engine::preferences().changes();
    creditsKey.set(text(ledger.credits));
    keep(debitsKey, text(ledger.debits));
    ownKey.erase();
    keepSeriesToItsCopy();
    // Places of this device's series beyond its next one were given to another holder of the series, such as the
    // folder that this one was put back over from a backup: its next coins take a series of their own, rather than
    // fall on places that a balance holds already.
    if (givenSeriesKey.exists())
        for (size_t kind = 0; kind < deviceSeries.size(); ++kind)
            if (placesEnd(deviceSeries[kind].debit ? ledger.debits : ledger.credits, deviceSeries[kind].prefix,
                          givenSeriesKey.get()) > placedKeys[kind].get())
                givenSeriesKey.erase();
    if (ledger.credits.contains(grantKey.get())) grantKey.erase();
    if (bought > 0) prefs::PurcahseedCoinStatus.add(bought);
    const int coins = owing(ledger.balance);
    keepChangesSince(before);
    show(coins);
}

// None (an empty receipt) once a save is known to have taken nothing.
void noteGrantUnderWay(const std::string& receipt) {
    keep(grantKey, receipt);
    engine::preferences().save();
}

// The coins of `uniqueId`'s purchases that the log has not taken yet, by order id.
CoinCredits unlogged(std::string_view uniqueId) {
    std::vector<Item> rows = purchasesToLog();
    std::erase_if(rows, [&](const Item& row) { return uniqueId.empty() || textIn(row, "Unique_Id") != uniqueId; });
    return purchasesIn(rows);
}

AttributeValue creditsValue(const CoinCredits& credits) {
    Item map;
    for (const auto& [id, coins] : credits) map.emplace(id, coins);
    return map;
}

// What a grant's payment records with its coins: a purchase of the cloud's coins at the new balance, so that the player
// counts as a buyer from now on. The startup offer is withdrawn once it has been written.
void recordGrant() {
    gameData().purchases.CreatePurchaseNodeFromAWS(std::string(OrderFromAWS), "0.99", wallet().coins(),
                                                   reasonCloudCoins);
}

// After the save that cleared the grant has landed: the operators' coins, paid with their receipt in one write, so
// that a game stopped on the way pays them at the next read of the row, and never twice. What the balance came to
// include while the save was on its way (a purchase, the credits of another merge) stays with it.
void payGrant(const CoinPlan& plan) {
    killPoint("grant-answered");
    {
        engine::FileBatch together;
        hold({engine::saturatingAdd(ledgerBalance(), plan.grant), plan.withGrant(held().value_or(plan.credits)),
              debits()},
             plan.grant);
        if (plan.grant > 0) recordGrant();
    }
    killPoint("grant-credited");
    if (plan.grant > 0) eventSide().withdrawStartupOffer();
}

// Coins that the game gave or took in play are in the balance already: they are named at this device's next places
// of their series in the write that moves them, as a purchase is, the credits among its own purchases while it keeps
// no credits yet. Coins that come while the ledger is below none pay what it owes first.
void noteAtPlaces(Kind kind, int coins) {
    if (coins <= 0) return;
    engine::FileBatch together;
    keepSeriesToItsCopy();
    if (drawsForThisRun() || !givenSeriesKey.exists() || givenSeriesKey.get().empty()) {
        // The series that this copy goes on from is closed, with the claim of it that the row took last.
        if (seriesDrawn(givenSeriesKey.get())) {
            auto closed = closedSeries();
            closed.insert_or_assign(givenSeriesKey.get(), claimKey.get());
            keepClosed(closed);
        }
        // The second of the draw, after every one that this copy drew or that the row folded.
        const auto second = static_cast<int>(std::clamp<UnixTime>(
            IpAddressManager::GetCurrentServerTime() - seriesEpoch, 0, std::numeric_limits<int>::max()));
        drawnKey.set(std::max(second, engine::saturatingAdd(drawnKey.get(), 1)));
        givenSeriesKey.set(drawnSeries(copyOfSeries(), drawnKey.get(), drawnMark().substr(0, 8)));
        seriesOfKey.set(thisCopy());
        for (const engine::IntPref& next : placedKeys) next.set(0);
        claimKey.erase();
        seriesThisRun().drew = true;
    }
    const DeviceSeries& series = deviceSeries[kind];
    const int from = std::max(placedKeys[kind].get(), 0);
    int shown = wallet().coins();
    change(series.debit ? debitsKey : creditsKept(),
           [&](CoinCredits& entries) { addAtPlaces(entries, series.prefix, givenSeriesKey.get(), from, coins); });
    if (!series.debit && debtKey.get() > 0) shown = owing(ledgerBalance());
    placedKeys[kind].set(engine::saturatingAdd(from, coins));
    // Every coin that the game gives counts as given, on the device as in the ledger.
    if (kind == coinsGiven) prefs::FreeCoinStatus.add(coins);
    engine::preferences().save();
    show(shown);
}

const engine::BeginsEveryRun namesCoinsMoved{[] {
    wallet().given.subscribe(engine::thisRun(), [](int coins) { noteAtPlaces(coinsGiven, coins); });
    wallet().spent.subscribe(engine::thisRun(), [](int coins) { noteAtPlaces(coinsSpent, coins); });
    // Coins handed back, or taken for what can still be handed back.
    wallet().traded.subscribe(engine::thisRun(), [](int coins) {
        noteAtPlaces(coins > 0 ? coinsReturned : coinsTaken, coins > 0 ? coins : engine::saturatingNegate(coins));
    });
}};

}  // namespace

CoinCredits purchasesIn(const std::vector<Item>& logRows) {
    CoinCredits credits;
    for (const Item& item : logRows) {
        const PurchaseLogRow row = decodePurchaseLogRow(item);
        if (row.OrderId.empty() || row.OrderId == "NA" || row.purchase.Sku == OrderFromAWS) continue;
        if (row.PurchasedCoins > 0) credits.emplace(row.OrderId, row.PurchasedCoins);
    }
    return credits;
}

void readRow(const Item& item, ProfileRow& row) {
    row.GrantReceipt = textIn(item, receiptAttribute);
    row.GrantPlaced = textIn(item, placedAttribute);
    row.arrivalsTaken.clear();
    if (const auto marks = item.find(arrivalsAttribute);
        marks != item.end() && marks->second.is(AttributeValue::Type::StringSet))
        row.arrivalsTaken.insert(marks->second.members().begin(), marks->second.members().end());
    if (std::string mark = textIn(item, arrivalAttribute); !mark.empty()) row.arrivalsTaken.insert(std::move(mark));
    row.coinBase.reset();
    if (const auto base = item.find(baseAttribute); base != item.end())
        if (const auto whole = base->second.integer(); whole && *whole >= INT32_MIN && *whole <= INT32_MAX)
            row.coinBase = static_cast<int>(*whole);
    // Debits of some coins; credits of none too, a guest's arrival that brought none.
    const auto entries = [&](std::string_view name, int least) -> std::optional<CoinCredits> {
        const auto found = item.find(name);
        if (found == item.end() || !found->second.is(AttributeValue::Type::Map)) return std::nullopt;
        CoinCredits read;
        for (const auto& [id, coins] : found->second.map())
            if (const auto whole = coins.integer(); whole && *whole >= least && *whole <= INT32_MAX)
                read.emplace(id, static_cast<int>(*whole));
        return read;
    };
    row.debits = entries(debitsAttribute, 1).value_or(CoinCredits{});
    row.seriesClaims.clear();
    for (auto claim = item.lower_bound(claimPrefix); claim != item.end() && claim->first.starts_with(claimPrefix);
         ++claim)
        if (claim->second.is(AttributeValue::Type::String))
            row.seriesClaims.emplace(claim->first.substr(claimPrefix.size()), claim->second.text());
    row.foldedBelow = entries(foldedAttribute, 0).value_or(FoldedBelow{});
    row.credits = entries(creditsAttribute, 0);
}

void readDevice(DeviceProfile& device, std::string_view rowId) {
    nameFormerArrival();
    device.Coins = wallet().coins();
    device.credits = held();
    device.coinsLost = prefs::CoinsLostInRestore.get() == 1;
    device.ownPurchases = ownUncredited();
    device.unlogged = unlogged(rowId);
    device.debits = debits();
    device.debt = std::max(debtKey.get(), 0);
    device.ledgerOf = ledgerOfKey.get();
    device.givenCoins = prefs::FreeCoinStatus.get();
    device.spentCoins = prefs::SpentCoinStatus.get();
    // Every change since the switch is named in the ledger, which the merge takes on top of the row's.
    device.arrival = arriving() ? std::optional(arrivalKey.get()) : std::nullopt;
    device.closedSeries = closedSeries();
    device.seriesCopy = copyOfSeries();
    device.drawnWhenSaved = drawnWhenSavedKey.get();
}

void take(const CoinPlan& plan, const ProfileRow& row) {
    const std::string underWay = grantKey.get();
    const std::optional<CoinCredits> before = held();
    const bool grantFound =
        !underWay.empty() && plan.credits.contains(underWay) && !(before && before->contains(underWay));
    {
        engine::FileBatch together;
        const std::uint64_t before = engine::preferences().changes();
        // The coin statistics count what the union added, to the device's own or to the row's; where the row's balance
        // won by the coin rule, they are the row's.
        using enum CoinPlan::Statistics;
        const bool toRow = plan.statistics == addedToRow;
        if (plan.statistics != kept && !plan.leavesBalance) {
            // What the series folded into the base gave and spent counts as the row says, and as the device last read.
            const auto withFolded = [](CoinCounts counts, const FoldedBelow& folded) {
                for (auto [name, count] : {std::pair{foldedGiven, &counts.given}, {foldedSpent, &counts.spent}})
                    if (const auto found = folded.find(name); found != folded.end())
                        *count = engine::saturatingAdd(*count, found->second);
                return counts;
            };
            const CoinCounts read = toRow ? withFolded(counted(row.credits.value_or(CoinCredits{}), row.debits),
                                                       row.foldedBelow)
                                          : withFolded(counted(held().value_or(CoinCredits{}), debits()),
                                                       parsed(foldedCountsKey.get())),
                             merged = withFolded(counted(plan.credits, plan.debits), row.foldedBelow);
            const auto over = [&](const engine::IntPref& statistic, std::optional<int> account, int from, int to) {
                const std::optional<int> start = toRow ? account : std::optional(statistic.get());
                if (start) statistic.set(std::max(engine::saturatingAdd(*start, to - from), 0));
            };
            over(prefs::PurcahseedCoinStatus, row.PurchasedCoins, read.bought, merged.bought);
            over(prefs::SpentCoinStatus, row.SpentCoins, read.spent, merged.spent);
            over(prefs::FreeCoinStatus, row.FreeCoins, read.given, merged.given);
        } else if (plan.adoptCoinStatistics) {
            for (const auto& [statistic, account] : {std::pair{prefs::PurcahseedCoinStatus, row.PurchasedCoins},
                                                     {prefs::SpentCoinStatus, row.SpentCoins},
                                                     {prefs::FreeCoinStatus, row.FreeCoins}})
                if (account) statistic.set(*account);
        }
        // Coins given on another device are not counted as bought here.
        hold({engine::saturatingAdd(plan.coins, -plan.debt), plan.credits, plan.debits},
             plan.statistics == kept ? plan.credited - plan.creditedGiven : 0);
        // Another launch claimed the series since this folder's last claim: the next coins take a series of their own.
        // The row folded this copy's series, or its series (and the next ones) count on from what the row folded.
        if (const auto claim = row.seriesClaims.find(givenSeriesKey.get());
            !plan.leavesBalance && givenSeriesKey.exists() &&
            ((claim == row.seriesClaims.end() ? "" : claim->second) != claimKey.get() ||
             foldedAway(givenSeriesKey.get(), row.foldedBelow)))
            givenSeriesKey.erase();
        if (const auto below = row.foldedBelow.find(copyOfSeries());
            below != row.foldedBelow.end() && below->second > drawnKey.get())
            drawnKey.set(below->second);
        auto closed = closedSeries();
        if (std::erase_if(closed, [&](const auto& each) { return foldedAway(each.first, row.foldedBelow); }) > 0)
            keepClosed(closed);
        if (!plan.leavesBalance) {
            CoinCredits counts;
            for (const std::string_view name : {foldedGiven, foldedSpent})
                if (const auto found = row.foldedBelow.find(name); found != row.foldedBelow.end())
                    counts.emplace(name, found->second);
            keep(foldedCountsKey, text(counts));
        }
        if (!plan.ledgerOf.empty()) ledgerOfKey.set(plan.ledgerOf);
        if (plan.arrivalSettled) settleArrival();
        if (grantFound) recordGrant();
        keepChangesSince(before);
    }
    if (grantFound) eventSide().withdrawStartupOffer();
}

std::string addToSave(UpdateItemRequest& request, const ProfileRow& read, const CoinPlan& plan, bool rowRead) {
    // Each of the coins' actions goes first in the clause of its kind, which it opens where there is none.
    const auto add = [&](std::string_view verb, const std::string& actions) {
        const std::string clause = fmt::format("{} ", verb);
        const size_t at = request.update.starts_with(clause) ? 0 : request.update.find(" " + clause);
        if (at == std::string::npos)
            request.update += (request.update.empty() ? "" : " ") + clause + actions;
        else
            request.update.insert(at + (at == 0 ? 0 : 1) + clause.size(), actions + ", ");
    };
    std::string sets, claiming;
    const auto assign = [&](const std::string& name, std::string_view attribute, AttributeValue value) {
        sets += fmt::format("{}#{} = :{}", sets.empty() ? "" : ", ", name, name);
        request.names.emplace("#" + name, std::string(attribute));
        request.values.emplace(":" + name, std::move(value));
    };
    // A balance left as it is keeps what it includes.
    if (!plan.leavesBalance) {
        const CoinLedger saved = savedLedger(plan);
        assign("credits", creditsAttribute, creditsValue(plan.withGrant(saved.credits)));
        assign("base", baseAttribute, saved.base());
        // Debits are only ever added to, so a ledger without any leaves the row's as they are, unless a fold took them.
        if (!saved.debits.empty() || !plan.folded.empty())
            assign("debits", debitsAttribute, creditsValue(saved.debits));
        claiming = rowRead ? givenSeriesKey.get() : "";
        if (!claiming.empty()) assign("claim", fmt::format("{}{}", claimPrefix, claiming), seriesThisRun().mark);
        // The series folded into the base go with their claims.
        std::string removes;
        for (size_t at = 0; at < plan.folded.size(); ++at) {
            removes += fmt::format("{}#foldedClaim{}", removes.empty() ? "" : ", ", at);
            request.names.emplace(fmt::format("#foldedClaim{}", at), fmt::format("{}{}", claimPrefix, plan.folded[at]));
        }
        if (!removes.empty()) add("REMOVE", removes), assign("folded", foldedAttribute, creditsValue(plan.foldedBelow));
    }
    if (rowRead) {
        // No other device took a grant since the read, so that none overwrites a balance that has one.
        request.names.emplace("#receipt", std::string(receiptAttribute));
        request.condition = read.GrantReceipt.empty() ? "attribute_not_exists(#receipt)" : "#receipt = :seen";
        if (!read.GrantReceipt.empty()) request.values.emplace(":seen", read.GrantReceipt);
    }
    if (rowRead && plan.clearsGrant()) {
        // The row still holds the grant: its coins, placed as they were when it was read.
        sets += (sets.empty() ? "" : ", ") + std::string("#grant = :nothing, #receipt = :receipt");
        request.names.emplace("#grant", "CoinsToAdd");
        request.values.emplace(":grant", read.CoinsToAdd);
        request.values.emplace(":nothing", 0);
        request.values.emplace(":receipt", plan.grantReceipt);
        *request.condition += " AND #grant = :grant";
        if (!read.GrantPlaced.empty()) {
            request.names.emplace("#placed", std::string(placedAttribute));
            request.values.emplace(":placed", read.GrantPlaced);
            *request.condition += " AND #placed = :placed";
        }
    }
    if (!sets.empty()) add("SET", sets);
    // The balance saved includes what the player did since the switch: the row says so to the next merge, beside the
    // marks of the account's other devices that came over.
    if (!plan.arrivalMark.empty()) {
        add("ADD", "#arrivals :arrival");
        request.names.emplace("#arrivals", std::string(arrivalsAttribute));
        request.values.emplace(":arrival", AttributeValue::stringSet({plan.arrivalMark}));
    }
    return claiming;
}

int savedBalance(const CoinPlan& plan) { return std::max(engine::saturatingAdd(ledgerBalance(), plan.grant), 0); }

void writeStatistics(UsersProfileData& row, const CoinPlan& plan) {
    row.PurchasedCoins = engine::saturatingAdd(prefs::PurcahseedCoinStatus.get(), plan.grant);
    row.SpentCoins = prefs::SpentCoinStatus.get();
    row.FreeCoins = prefs::FreeCoinStatus.get();
}

void saving(const CoinPlan& plan, bool rowRead) {
    if (rowRead && plan.clearsGrant() && plan.grant > 0) noteGrantUnderWay(plan.grantReceipt);
}

void balanceSaved(const CoinPlan& plan, std::string_view claimed) {
    if (!plan.arrivalMark.empty()) settleArrival();
    // The row holds this launch's claim of the series that the save named, which the device may have left since; and
    // everything that this copy drew until it, which is the last that it drew then.
    if (plan.leavesBalance) return;
    const std::uint64_t before = engine::preferences().changes();
    if (!claimed.empty() && claimed == givenSeriesKey.get())
        seriesThisRun().claimed = true, claimKey.set(seriesThisRun().mark);
    if (const auto drawn = seriesDrawn(claimed); drawn && drawn->second > drawnWhenSavedKey.get())
        drawnWhenSavedKey.set(drawn->second);
    keepChangesSince(before);
}

bool answered(const WriteResult& saved, const CoinPlan& plan, std::string_view claimed) {
    if (saved.ok()) {
        if (plan.clearsGrant()) payGrant(plan);
        balanceSaved(plan, claimed);
        return false;
    }
    if (saved.error.fault != CloudFault::ConditionFailed) return false;
    // A grant that another device took meanwhile under the same receipt is that device's payment, whose coins come
    // here as any other device's do.
    noteGrantUnderWay({});
    return true;
}

bool keepsCredits() { return creditsKey.exists(); }

void startCredits(const CoinCredits& logged) {
    if (!keepsCredits()) hold({ledgerBalance(), uncreditedBalanceIncludes(logged, ownUncredited()), debits()});
}

void addToFirstRow(Item& row) {
    const auto credits = held();
    if (!credits) return;
    row.emplace(creditsAttribute, creditsValue(*credits));
    const CoinLedger ledger{ledgerBalance(), *credits, debits()};
    if (!ledger.debits.empty()) row.emplace(debitsAttribute, creditsValue(ledger.debits));
    row.emplace(baseAttribute, ledger.base());
}

void notePurchase(const std::string& orderId, int coins) {
    if (orderId.empty() || orderId == "NA" || coins <= 0) return;
    // A device that keeps none yet takes every logged purchase as its own at its next merge, and its first credits
    // take in those of its own that the log may not hold yet.
    change(creditsKept(), [&](CoinCredits& credits) { credits.emplace(orderId, coins); });
    if (debtKey.get() > 0) show(owing(ledgerBalance()));
}

void noteToLog(Item logRow) {
    std::vector<Item> rows = purchasesToLog();
    rows.push_back(std::move(logRow));
    keepToLog(rows);
}

std::vector<Item> purchasesToLog() { return rowsIn(toLogKey.get()); }

void purchaseLogged(const Item& row, std::string_view buyer) {
    std::vector<Item> rows = purchasesToLog();
    const auto logged = std::ranges::find(rows, row);
    if (logged == rows.end()) return;
    Item taken = *logged;
    taken.insert_or_assign("Unique_Id", std::string(buyer));
    // When the log took it, which a sending again sets anew.
    const UnixTime now = IpAddressManager::GetCurrentServerTime();
    taken.insert_or_assign("UpdatedDateTime", isoDateTimeText(now));
    rows.erase(logged);
    std::vector<Item> kept = rowsIn(loggedKey.get());
    // Only an order id tells whether the log still holds a purchase.
    if (const std::string orderId = textIn(taken, "OrderId"); !orderId.empty() && orderId != "NA" && !buyer.empty()) {
        std::erase_if(kept, [&](const Item& each) { return textIn(each, "OrderId") == orderId; });
        kept.push_back(std::move(taken));
        // The oldest go, beyond the last few, once the log has held them for a week.
        const auto recent = [&](const Item& each) {
            const std::optional<UnixTime> at = parseDateTime(textIn(each, "UpdatedDateTime"));
            return at && now - *at < keptLoggedFor;
        };
        const auto fromFirstKept =
            std::find_if(kept.begin(), kept.size() > keptLogged ? kept.end() - keptLogged : kept.begin(), recent);
        kept.erase(kept.begin(), fromFirstKept);
    }
    engine::FileBatch together;
    keep(loggedKey, kept);
    keepToLog(rows);
}

std::vector<Item> logRead(std::string_view buyer, const std::vector<Item>& logRows) {
    std::vector<Item> kept = rowsIn(loggedKey.get());
    std::set<std::string, std::less<>> orders;
    for (const Item& row : logRows) orders.insert(textIn(row, "OrderId"));
    std::vector<Item> lost;
    std::erase_if(kept, [&](const Item& row) {
        if (buyer.empty() || textIn(row, "Unique_Id") != buyer || orders.contains(textIn(row, "OrderId"))) return false;
        lost.push_back(row);
        return true;
    });
    if (lost.empty()) return lost;
    engine::logWarning("the purchase log has lost {} of this device's purchases, which go to it again", lost.size());
    std::vector<Item> rows = purchasesToLog();
    rows.insert(rows.end(), lost.begin(), lost.end());
    engine::FileBatch together;
    keep(loggedKey, kept);
    keepToLog(rows);
    return lost;
}

void leaveBehind(std::string_view uniqueId,
                 std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences) {
    for (const engine::StringPref* key :
         {&creditsKey, &ownKey, &grantKey, &arrivalKey, &debitsKey, &ledgerOfKey, &closedKey, &foldedCountsKey})
        preferences.erase(key->key());
    preferences.erase(debtKey.key());
    for (const std::string_view key : formerArrivalKeys) preferences.erase(std::string(key));
    std::vector<Item> rows = purchasesToLog();
    if (uniqueId.empty() || rows.empty()) return;
    for (Item& row : rows)
        if (textIn(row, "Unique_Id").empty()) row.insert_or_assign("Unique_Id", std::string(uniqueId));
    preferences.insert_or_assign(std::string(toLogKey.key()), textOf(rows));
}

void arrive(std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences) {
    preferences.insert_or_assign(arrivalKey.key(), drawnMark());
}

void settleArrival() {
    engine::FileBatch together;
    // The row of the device's own id holds its balance: the balance is in that row's ledger from now on.
    if (!profile().UniqueId.empty() && keepsCredits()) ledgerOfKey.set(profile().UniqueId);
    arrivalKey.erase();
    engine::preferences().save();
}

void setBalance(int balance) {
    const int by = engine::saturatingAdd(balance, -ledgerBalance());
    {
        engine::FileBatch together;
        nameFromOutside(by);
        debtKey.erase();
        engine::preferences().save();
    }
    wallet().setCoins(balance);
}

UpdateItemRequest grantPlacement(const std::string& uniqueId, std::optional<int> waiting, const std::string& placed,
                                 int coins, const std::string& mark) {
    UpdateItemRequest request{std::string(UsersProfileData::table), {{"Unique_Id", uniqueId}}};
    request.names = {{"#grant", "CoinsToAdd"}};
    request.values = {{":coins", coins}};
    if (waiting && *waiting > 0) {
        request.update = "ADD #grant :coins";
        request.condition = "#grant = :seen";
        request.values.emplace(":seen", *waiting);
        // Coins added to a grant whose placements are listed are a placement of their own.
        if (grantPlacements(placed, *waiting)) {
            request.update += " SET #placed = :placements";
            *request.condition += " AND #placed = :placed";
            request.names.emplace("#placed", std::string(placedAttribute));
            request.values.emplace(":placed", placed);
            request.values.emplace(":placements", withEntry(placed, mark, coins));
        }
    } else {
        request.update = "SET #grant = :coins, #placed = :placements";
        request.condition = "attribute_exists(#id) AND (attribute_not_exists(#grant) OR NOT (#grant > :none))";
        request.names.emplace("#id", "Unique_Id");
        request.names.emplace("#placed", std::string(placedAttribute));
        request.values.emplace(":placements", withEntry("", mark, coins));
        request.values.emplace(":none", 0);
    }
    request.returnValues = ReturnValues::UpdatedNew;
    return request;
}

}  // namespace puffmere::coins
