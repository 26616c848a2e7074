#include "backend/coins/coins.h"

#include <array>
#include <functional>
#include <random>

#include "backend/cloud_records.h"
#include "backend/coins/book.h"
#include "backend/event_side.h"
#include "backend/profile_merge.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/wallet.h"
#include "engine/core/arithmetic.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/run_state.h"
#include "engine/storage/cipher.h"
#include "engine/storage/safe_file.h"
#include "platform/device.h"
#include "platform/kill_point.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "save/ip_address_manager.h"

namespace puffmere::coins {
namespace {

// The coins' attributes of a profile row beside its record (a row may hold a single switch's mark alone).
constexpr std::string_view receiptAttribute = "GrantReceipt", placedAttribute = "GrantPlaced",
                           creditsAttribute = "CoinCredits", debitsAttribute = "CoinDebits", baseAttribute = "CoinBase",
                           arrivalsAttribute = "ArrivalsTaken", arrivalAttribute = "ArrivalTaken";

// The preferences, which docs/cloud.md lists; coins by name are "NAME=COINS" joined by "|".
const engine::StringPref creditsKey{"CoinCredits"}, ownKey{"OwnPurchasesUncredited"}, grantKey{"GrantUnderWay"};
const engine::StringPref givenSeriesKey{"GivenCoinsSeries"}, seriesOfKey{"GivenCoinsSeriesOf"};
const std::array<engine::IntPref, 4> placedKeys{
    engine::IntPref{"GivenCoinsPlaced"}, engine::IntPref{"ReturnedCoinsPlaced"}, engine::IntPref{"SpentCoinsPlaced"},
    engine::IntPref{"TakenCoinsPlaced"}};
enum Kind : size_t { coinsGiven, coinsReturned, coinsSpent, coinsTaken };
const engine::StringPref debitsKey{"CoinDebits"}, ledgerOfKey{"CoinLedgerOf"};
const engine::IntPref debtKey{"CoinDebt"};
const engine::StringPref arrivalKey{"ArrivalMark"};
// What games before kept beside the mark: the balances that the device stood on and had sent, with the statistics.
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

// A copy of the data folder would book its next changes at the places of the folder that it was copied from. A series
// belongs to the copy that drew it, and every other copy draws one of its own before it books anything; a series from
// before series were bound to their copy stays with the folder that holds it.
void keepSeriesToItsCopy() {
    if (!givenSeriesKey.exists()) return;
    if (!seriesOfKey.exists())
        seriesOfKey.set(thisCopy());
    else if (seriesOfKey.get() != thisCopy())
        givenSeriesKey.erase();
}

// A folder and its copy put in one place in turn (a backup put back, or the two swapped) hold one series, so each
// launch claims the series in the row as it saves the ledger, and a merge that finds another claim leaves the series.
// The series closed are kept as "SERIES CLAIM" joined by "|".
constexpr std::string_view claimPrefix = "CoinSeriesClaim-", foldedAttribute = "CoinFolded";
const engine::StringPref claimKey{"GivenCoinsClaim"}, closedKey{"GivenCoinsClosed"},
    foldedCountsKey{"CoinFoldedCounts"};
const engine::IntPref drawnKey{"GivenCoinsDrawn"}, drawnWhenSavedKey{"GivenCoinsDrawnWhenSaved"};
constexpr UnixTime seriesEpoch = 1767225600;  // 2026-01-01, in the seconds of the series drawn

// The coin statistics: the device's, the row's as read and as saved, what a ledger counts of each, and the name under
// which the row keeps what its folded series counted.
struct CoinStatistic {
    const engine::IntPref& device;
    std::optional<int> ProfileRow::* ofRow;
    int UsersProfileData::* saved;
    int CoinCounts::* counted;
    std::string_view folded;
};
const std::array<CoinStatistic, 3> coinStatistics{
    {{prefs::PurcahseedCoinStatus, &ProfileRow::PurchasedCoins, &UsersProfileData::PurchasedCoins, &CoinCounts::bought,
      ""},
     {prefs::SpentCoinStatus, &ProfileRow::SpentCoins, &UsersProfileData::SpentCoins, &CoinCounts::spent, foldedSpent},
     {prefs::FreeCoinStatus, &ProfileRow::FreeCoins, &UsersProfileData::FreeCoins, &CoinCounts::given, foldedGiven}}};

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

struct SeriesThisRun {
    bool claimed = false, drew = false;
    std::string mark = drawnMark();
};
SeriesThisRun& seriesThisRun() {
    static engine::PerRun<SeriesThisRun> state;
    return *state;
}

// A run that moves coins before the row holds its claim names them at a series drawn for it, unless its balance has
// never met a row.
bool drawsForThisRun() {
    const SeriesThisRun& run = seriesThisRun();
    return !run.claimed && !run.drew && (keepsCredits() || arriving());
}

// Writes the preferences if any changed since `before`, so that a save that changes nothing here writes nothing.
void keepChangesSince(std::uint64_t before) {
    if (engine::preferences().changes() != before) engine::preferences().save();
}

CoinCredits debits() { return parsed(debitsKey.get()); }

// The balance as its ledger has it: below none where the device owes coins.
int ledgerBalance() { return engine::saturatingAdd(wallet().coins(), -std::max(debtKey.get(), 0)); }

// The coins that a ledger's balance shows, with the rest owed; the caller shows them once the preferences are written.
int owing(int balance) {
    const CoinLedger ledger{balance};
    keep(debtKey, ledger.owed());
    return ledger.shown();
}

void show(int coins) {
    if (coins != wallet().coins()) wallet().setCoins(coins);
}

// A change of the device's credits (among its own purchases while it keeps none yet) or debits.
const engine::StringPref& creditsKept() { return keepsCredits() ? creditsKey : ownKey; }
void change(const engine::StringPref& key, const std::function<void(CoinCredits&)>& change) {
    CoinCredits entries = parsed(key.get());
    change(entries);
    key.set(text(entries));
}

// A change of the balance that the game's rules did not make, named as an arrival of its own.
void nameFromOutside(int by) {
    if (by != 0)
        change(by > 0 ? creditsKept() : debitsKey, [&](CoinCredits& entries) {
            entries.emplace(arrivalCredit(drawnMark(), 0, 0), by > 0 ? by : engine::saturatingNegate(by));
        });
}

// A switch that a game before kept with its bases: what lies above the balance that the device stood on, or had sent,
// is named now, once.
void nameFormerArrival() {
    const engine::IntPref stood{std::string(formerArrivalKeys[0])}, sent{std::string(formerArrivalKeys[1])};
    if (!stood.exists()) return;
    engine::FileBatch together;
    if (arriving()) nameFromOutside(engine::saturatingAdd(wallet().coins(), -(sent.exists() ? sent : stood).get()));
    for (const std::string_view key : formerArrivalKeys) engine::IntPref{std::string(key)}.erase();
    engine::preferences().save();
}

// The balance (as its ledger has it) and what it includes, with `bought` of them counted as bought, in one write.
void hold(const CoinLedger& ledger, int bought = 0) {
    engine::FileBatch together;
    const std::uint64_t before = engine::preferences().changes();
    creditsKey.set(text(ledger.credits));
    keep(debitsKey, text(ledger.debits));
    ownKey.erase();
    keepSeriesToItsCopy();
    // Places of this device's series beyond its next one were given by another holder of the series (the folder that a
    // backup was put back over): its next coins take a series of their own.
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

// On the condition that the grant's placements are still those read.
void placedAsRead(UpdateItemRequest& request, const std::string& placed) {
    *request.condition += " AND #placed = :placed";
    request.names.emplace("#placed", std::string(placedAttribute));
    request.values.emplace(":placed", placed);
}

AttributeValue creditsValue(const CoinCredits& credits) {
    Item map;
    for (const auto& [id, coins] : credits) map.emplace(id, coins);
    return map;
}

// A grant's payment is logged as a purchase of the cloud's coins, so that the player counts as a buyer from now on.
void recordGrant() {
    gameData().purchases.CreatePurchaseNodeFromAWS(std::string(OrderFromAWS), "0.99", wallet().coins(),
                                                   reasonCloudCoins);
}

// After the save that cleared the grant has landed: the operators' coins, with their receipt in one write, so that a
// game stopped on the way pays them at the next read, never twice; what came meanwhile stays.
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

// Coins that the game gave or took in play are named at this device's next places of their series in the write that
// moves them. Coins that come while the ledger is below none pay what it owes first.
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
    wallet().traded.subscribe(engine::thisRun(), [](int coins) {
        noteAtPlaces(coins > 0 ? coinsReturned : coinsTaken, coins > 0 ? coins : engine::saturatingNegate(coins));
    });
}};

}  // namespace

void readRow(const Item& item, ProfileRow& row) {
    row.GrantReceipt = textIn(item, receiptAttribute);
    row.GrantPlaced = textIn(item, placedAttribute);
    row.arrivalsTaken.clear();
    if (const auto marks = item.find(arrivalsAttribute);
        marks != item.end() && marks->second.is(AttributeValue::Type::StringSet))
        row.arrivalsTaken.insert(marks->second.members().begin(), marks->second.members().end());
    if (std::string mark = textIn(item, arrivalAttribute); !mark.empty()) row.arrivalsTaken.insert(std::move(mark));
    const auto whole = [](const AttributeValue& value, std::int64_t least) -> std::optional<int> {
        const auto number = value.integer();
        return number && *number >= least && *number <= INT32_MAX ? std::optional(static_cast<int>(*number))
                                                                  : std::nullopt;
    };
    const auto base = item.find(baseAttribute);
    row.coinBase = base == item.end() ? std::nullopt : whole(base->second, INT32_MIN);
    // Debits of some coins; credits of none too, a guest's arrival that brought none.
    const auto entries = [&](std::string_view name, int least) -> std::optional<CoinCredits> {
        const auto found = item.find(name);
        if (found == item.end() || !found->second.is(AttributeValue::Type::Map)) return std::nullopt;
        CoinCredits read;
        for (const auto& [id, coins] : found->second.map())
            if (const auto counted = whole(coins, least)) read.emplace(id, *counted);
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
        // won by the coin rule, they are the row's. What folded series gave and spent counts as the row says, and as
        // the device last read it.
        using enum CoinPlan::Statistics;
        const bool toRow = plan.statistics == addedToRow;
        if (plan.statistics != kept && !plan.leavesBalance) {
            const CoinCounts read = toRow ? counted(row.credits.value_or(CoinCredits{}), row.debits)
                                          : counted(held().value_or(CoinCredits{}), debits()),
                             merged = counted(plan.credits, plan.debits);
            const FoldedBelow readFolded = toRow ? row.foldedBelow : parsed(foldedCountsKey.get());
            const auto less = [](int a, int b) { return engine::saturatingAdd(a, engine::saturatingNegate(b)); };
            for (const CoinStatistic& each : coinStatistics) {
                const std::optional<int> start = toRow ? row.*each.ofRow : std::optional(each.device.get());
                const int added = engine::saturatingAdd(
                    less(merged.*each.counted, read.*each.counted),
                    less(valueIn(row.foldedBelow, each.folded), valueIn(readFolded, each.folded)));
                if (start) each.device.set(std::max(engine::saturatingAdd(*start, added), 0));
            }
        } else if (plan.adoptCoinStatistics) {
            for (const CoinStatistic& each : coinStatistics)
                if (const std::optional<int> account = row.*each.ofRow) each.device.set(*account);
        }
        // Coins given on another device are not counted as bought here.
        hold({engine::saturatingAdd(plan.coins, -plan.debt), plan.credits, plan.debits},
             plan.statistics == kept ? plan.credited - plan.creditedGiven : 0);
        // Another launch claimed the series since this folder's last claim: the next coins take a series of their own.
        // The row folded this copy's series, or its series (and the next ones) count on from what the row folded.
        if (!plan.leavesBalance && givenSeriesKey.exists() &&
            (valueIn(row.seriesClaims, givenSeriesKey.get()) != claimKey.get() ||
             foldedAway(givenSeriesKey.get(), row.foldedBelow)))
            givenSeriesKey.erase();
        if (const int below = valueIn(row.foldedBelow, copyOfSeries()); below > drawnKey.get()) drawnKey.set(below);
        auto closed = closedSeries();
        if (std::erase_if(closed, [&](const auto& each) { return foldedAway(each.first, row.foldedBelow); }) > 0)
            keepClosed(closed);
        if (!plan.leavesBalance) {
            CoinCredits counts;
            for (const CoinStatistic& each : coinStatistics)
                if (row.foldedBelow.contains(each.folded))
                    counts.emplace(each.folded, valueIn(row.foldedBelow, each.folded));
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
        for (size_t at = 0; at < plan.folded.size(); ++at) {
            addToClause(request, "REMOVE", fmt::format("#foldedClaim{}", at));
            request.names.emplace(fmt::format("#foldedClaim{}", at), fmt::format("{}{}", claimPrefix, plan.folded[at]));
        }
        if (!plan.folded.empty()) assign("folded", foldedAttribute, creditsValue(plan.foldedBelow));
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
        if (!read.GrantPlaced.empty()) placedAsRead(request, read.GrantPlaced);
    }
    if (!sets.empty()) addToClause(request, "SET", sets);
    // The balance saved includes what the player did since the switch: the row says so to the next merge, beside the
    // marks of the account's other devices that came over.
    if (!plan.arrivalMark.empty()) {
        addToClause(request, "ADD", "#arrivals :arrival");
        request.names.emplace("#arrivals", std::string(arrivalsAttribute));
        request.values.emplace(":arrival", AttributeValue::stringSet({plan.arrivalMark}));
    }
    return claiming;
}

int savedBalance(const CoinPlan& plan) { return std::max(engine::saturatingAdd(ledgerBalance(), plan.grant), 0); }

void writeStatistics(UsersProfileData& row, const CoinPlan& plan) {
    for (const CoinStatistic& each : coinStatistics) row.*each.saved = each.device.get();
    row.PurchasedCoins = engine::saturatingAdd(row.PurchasedCoins, plan.grant);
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

void leaveBehind(std::string_view uniqueId,
                 std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences) {
    for (const engine::StringPref* key :
         {&creditsKey, &ownKey, &grantKey, &arrivalKey, &debitsKey, &ledgerOfKey, &closedKey, &foldedCountsKey})
        preferences.erase(key->key());
    preferences.erase(debtKey.key());
    for (const std::string_view key : formerArrivalKeys) preferences.erase(std::string(key));
    leaveLogBehind(uniqueId, preferences);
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
            placedAsRead(request, placed);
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
