#include "backend/coins/coin_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "backend/profile_merge.h"
#include "engine/core/arithmetic.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

std::uint64_t fnv1a(std::string_view text, std::uint64_t hash) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    return hash;
}

std::string hashed(std::string_view named) {
    return fmt::format("{:016x}{:016x}", fnv1a(named, 0xcbf29ce484222325ULL), fnv1a(named, 0x84222325cbf29ce4ULL));
}

constexpr std::string_view receiptPrefix = "grant-";

// A row whose grants carry no mark of their placement names its series as games before the marks did.
std::string grantSeries(std::string_view rowId, std::string_view lastReceipt, std::string_view placed) {
    return hashed(placed.empty() ? fmt::format("{}\n{}", rowId, lastReceipt)
                                 : fmt::format("{}\n{}\n{}", rowId, lastReceipt, placed));
}

// Places [from, to) in a series.
struct Places {
    int from = 0, to = 0;
};

// An entry at places of a series, with its kind's prefix.
struct AtPlaces {
    std::string_view prefix, series;
    Places places;
};

std::optional<int> place(std::string_view digits) {
    int value = 0;
    const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (failed != std::errc{} || end != digits.data() + digits.size() || digits.empty() || value < 0)
        return std::nullopt;
    return value;
}

std::optional<AtPlaces> seriesPlaces(std::string_view id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    id.remove_prefix(prefix.size());
    const auto first = id.find('-');
    const auto second = first == std::string_view::npos ? first : id.find('-', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto from = place(id.substr(first + 1, second - first - 1)), to = place(id.substr(second + 1));
    if (!from || !to || *from >= *to) return std::nullopt;
    return AtPlaces{prefix, id.substr(0, first), {*from, *to}};
}

std::optional<AtPlaces> deviceSeriesOf(std::string_view id) {
    for (const DeviceSeries& series : deviceSeries)
        if (auto named = seriesPlaces(id, series.prefix)) return named;
    return std::nullopt;
}

std::optional<std::string_view> seriesOf(std::string_view id) {
    const auto named = deviceSeriesOf(id);
    return named ? std::optional(named->series) : std::nullopt;
}

// The row names the last few series of each copy that it folded.
constexpr size_t foldedNamed = 8;

// An entry of a guest's ledger that joined behind the account: the guest's mark, and the entry's own name.
struct BehindEntry {
    std::string_view mark, name;
};
std::optional<BehindEntry> behindEntry(std::string_view id) {
    const auto dash = id.find('-', behindPrefix.size());
    if (!id.starts_with(behindPrefix) || dash == std::string_view::npos) return std::nullopt;
    return BehindEntry{id.substr(behindPrefix.size(), dash - behindPrefix.size()), id.substr(dash + 1)};
}

constexpr std::string_view behindBase = "base";

// The places of a series that the entries hold, in order.
std::vector<Places> paidPlaces(const CoinCredits& credits, std::string_view series, std::string_view prefix) {
    std::vector<Places> paid;
    for (const auto& entry : credits)
        if (const auto named = seriesPlaces(entry.first, prefix); named && named->series == series)
            paid.push_back(named->places);
    std::ranges::sort(paid, {}, &Places::from);
    return paid;
}

// How many places of `wanted` none of `paid` (in order) holds.
int unpaid(Places wanted, const std::vector<Places>& paid) {
    int missing = 0, cursor = wanted.from;
    for (const Places& places : paid) {
        if (places.from >= wanted.to) break;
        if (places.from > cursor) missing += places.from - cursor;
        cursor = std::max(cursor, places.to);
        if (cursor >= wanted.to) return missing;
    }
    return missing + std::max(wanted.to - cursor, 0);
}

// The entries that count: those of some coins, and a guest's arrival of none, which still carries its statistics.
CoinCredits positive(const CoinCredits& credits) {
    CoinCredits kept;
    for (const auto& [id, coins] : credits)
        if (coins > 0 || (coins == 0 && id.starts_with(arrivalPrefix))) kept.emplace(id, coins);
    return kept;
}

// The coins that an entry not yet held brings to a balance: of a grant's or a device's series, the places that it
// lacks. A guest's entries behind the account count together, as one debit.
int creditedCoins(const CoinCredits& held, const std::string& id, int coins) {
    if (behindEntry(id)) return 0;
    auto named = seriesPlaces(id, receiptPrefix);
    if (!named) named = deviceSeriesOf(id);
    return named ? unpaid(named->places, paidPlaces(held, named->series, named->prefix)) : coins;
}

bool boughtEntry(std::string_view id) {
    return !deviceSeriesOf(id) && !id.starts_with(arrivalPrefix) && !id.starts_with(behindPrefix);
}

// Coins bought for money: neither given nor granted.
bool purchase(std::string_view id) { return boughtEntry(id) && !id.starts_with(receiptPrefix); }

// Whether the purchase `order` left a guest's own row for another account than that of `accountRow`.
bool leftElsewhere(const CoinCredits& debits, std::string_view order, std::string_view accountRow) {
    const std::string here = leftFor(accountRow, order);
    return std::ranges::any_of(debits, [&](const auto& debit) {
        return debit.first != here && debit.first.size() == here.size() && debit.first.starts_with(leftPrefix) &&
               debit.first.ends_with(order);
    });
}

// A guest's ledger as it joins the account of `accountRow`: a purchase that left the guest's row for that account
// comes back into it, one that left for another stays out, and no `left-` debit comes. Gives the ledger's balance.
int joining(CoinCredits& credits, CoinCredits& debits, int balance, std::string_view accountRow) {
    const std::string here = leftFor(accountRow, "");
    std::erase_if(credits, [&](const auto& credit) { return leftElsewhere(debits, credit.first, accountRow); });
    std::erase_if(debits, [&](const auto& debit) {
        if (debit.first.starts_with(here)) balance = engine::saturatingAdd(balance, debit.second);
        return debit.first.starts_with(leftPrefix);
    });
    return balance;
}

// The entries at places of the device's series, each series as the few spans that they cover, so that a balance grows
// by no entry for each award or payment. By kind (under a guest's mark behind the account) and series:
void joinGiven(CoinCredits& credits) {
    std::map<std::pair<std::string, std::string>, std::vector<Places>> series;
    for (auto entry = credits.begin(); entry != credits.end();) {
        const auto behind = behindEntry(entry->first);
        const std::string_view name = behind ? behind->name : std::string_view(entry->first);
        if (const auto named = deviceSeriesOf(name)) {
            const size_t kind = entry->first.size() - name.size() + named->prefix.size();
            series[{entry->first.substr(0, kind), std::string(named->series)}].push_back(named->places);
            entry = credits.erase(entry);
        } else {
            ++entry;
        }
    }
    for (auto& [name, spans] : series) {
        std::ranges::sort(spans, {}, &Places::from);
        std::vector<Places> joined;
        for (const Places& places : spans) {
            if (!joined.empty() && places.from <= joined.back().to)
                joined.back().to = std::max(joined.back().to, places.to);
            else
                joined.push_back(places);
        }
        for (const Places& places : joined)
            credits.emplace(seriesCredit(name.first, name.second, places.from, places.to), places.to - places.from);
    }
}

// A row's balance over its base, where it keeps a ledger that comes to its `Gold`; one that does not was written by
// someone else (the operators, a game from before the ledger), and the merge makes that `Gold` the base anew.
std::optional<int> rowLedger(const ProfileRow& row) {
    if (!row.coinBase || !row.Gold) return std::nullopt;
    const int ledger = engine::saturatingAdd(
        *row.coinBase, counted(positive(row.credits.value_or(CoinCredits{})), row.debits).balance);
    if (std::max(ledger, 0) != std::max(*row.Gold, 0)) return std::nullopt;
    return ledger;
}

// The ledgers that a merge starts from: a row's from before credits were kept includes every purchase logged by then.
CoinLedger rowsLedger(const ProfileRow& row, const CoinCredits& purchases) {
    return {rowLedger(row).value_or(std::max(row.Gold.value_or(0), 0)), row.credits.value_or(purchases), row.debits};
}

CoinLedger devicesLedger(const DeviceProfile& device, const CoinCredits& purchases) {
    return {engine::saturatingAdd(device.Coins, -device.debt),
            device.credits.value_or(uncreditedBalanceIncludes(purchases, device.ownPurchases)), device.debits};
}

// What a series of the row's grant pays: the places that the balance lacks, from where those that it holds end (paid
// before clears that the cloud lost). The row is cleared under the receipt of the last series that pays any.
void takeSeries(CoinPlan& plan, const ProfileRow& row, std::string_view mark, int coins) {
    const std::vector<Places> paid =
        paidPlaces(plan.credits, grantSeries(row.Unique_Id, row.GrantReceipt, mark), receiptPrefix);
    int from = 0;
    for (const Places& places : paid) from = places.from <= from ? std::max(from, places.to) : from;
    const Places owed{std::min(from, coins), coins};
    const int lacking = unpaid(owed, paid);
    std::string receipt = grantReceiptFor(row.Unique_Id, row.GrantReceipt, owed.from, owed.to, mark);
    if (lacking > 0) {
        plan.grant = engine::saturatingAdd(plan.grant, lacking);
        plan.grantCredits.emplace(receipt, lacking);
    }
    if (lacking > 0 || plan.grant == 0) plan.grantReceipt = std::move(receipt);
}

void planGrant(CoinPlan& plan, const ProfileRow& row) {
    if (row.CoinsToAdd <= 0) return;
    if (const auto placements = grantPlacements(row.GrantPlaced, row.CoinsToAdd))
        for (const NamedCoins& placement : *placements) takeSeries(plan, row, placement.name, placement.coins);
    else
        takeSeries(plan, row, row.GrantPlaced, row.CoinsToAdd);
}

// What a merge knows of purchases: the log's, the row's balance's, and the row's player's not logged yet.
CoinCredits knownPurchases(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& purchases) {
    CoinCredits known = purchases;
    if (row.credits) known.merge(positive(*row.credits));
    known.merge(positive(device.unlogged));
    return known;
}

// A balance that the merge leaves as it is, with the row's grant to a later merge.
CoinPlan leftAsItIs(const DeviceProfile& device, const CoinCredits& purchases) {
    return {.coins = device.Coins,
            .credits = devicesLedger(device, purchases).credits,
            .debits = device.debits,
            .debt = device.debt,
            .ledgerOf = device.ledgerOf,
            .leavesBalance = true};
}

// The entries of a device's ledger at series that the row folded into its base and holds no more: the merge leaves
// them out, but for series that the device drew since a save of it last landed, which the row cannot have taken.
void leaveOutFolded(DeviceProfile& device, const ProfileRow& row) {
    std::set<std::string, std::less<>> held;
    for (const CoinCredits& entries : {row.credits.value_or(CoinCredits{}), row.debits})
        for (const auto& entry : entries)
            if (const auto series = seriesOf(entry.first)) held.emplace(*series);
    const auto drawnSince = [&](std::string_view series) {
        const auto drawn = seriesDrawn(series);
        return drawn && drawn->first == device.seriesCopy && drawn->second > device.drawnWhenSaved;
    };
    const auto gone = [&](const auto& entry) {
        const auto series = seriesOf(entry.first);
        return series && !held.contains(*series) &&
               (row.foldedBelow.contains(*series) || (!drawnSince(*series) && foldedAway(*series, row.foldedBelow)));
    };
    if (device.credits) std::erase_if(*device.credits, gone);
    std::erase_if(device.debits, gone);
}

// The series that this copy closed and that the row still holds its claim of fold into the row's base, unless a
// guest's ledger under its mark names them; the row names each among those folded.
void foldClosed(CoinPlan& plan, const ProfileRow& row, const DeviceProfile& device) {
    plan.foldedBelow = row.foldedBelow;
    for (const auto& [series, claim] : device.closedSeries) {
        const auto drawn = seriesDrawn(series);
        if (!drawn || valueIn(row.seriesClaims, series) != claim) continue;
        const auto of = [&](std::string_view id) { return seriesOf(id) == std::optional(std::string_view(series)); };
        const auto underAMark = [&](const auto& entry) {
            const auto behind = behindEntry(entry.first);
            return behind && of(behind->name);
        };
        if (std::ranges::any_of(plan.credits, underAMark) || std::ranges::any_of(plan.debits, underAMark)) continue;
        CoinCredits credits, debits;
        std::ranges::copy_if(plan.credits, std::inserter(credits, credits.end()), of, &CoinCredits::value_type::first);
        std::ranges::copy_if(plan.debits, std::inserter(debits, debits.end()), of, &CoinCredits::value_type::first);
        const CoinCounts counts = counted(credits, debits);
        plan.foldedBelow[std::string(foldedGiven)] += counts.given;
        plan.foldedBelow[std::string(foldedSpent)] += counts.spent;
        plan.folded.push_back(series);
        // The copy's oldest named beyond the last few go, below the second before which its series are folded.
        plan.foldedBelow.insert_or_assign(series, drawn->second);
        std::vector<std::pair<int, std::string>> named;
        for (const auto& [name, count] : plan.foldedBelow)
            if (const auto each = seriesDrawn(name); each && each->first == drawn->first)
                named.emplace_back(count, name);
        std::ranges::sort(named);
        int& below = plan.foldedBelow[std::string(drawn->first)];
        for (size_t oldest = 0; oldest + foldedNamed < named.size(); ++oldest) {
            below = std::max(below, named[oldest].first + 1);
            plan.foldedBelow.erase(named[oldest].second);
        }
    }
}

// The union of the winning ledger with what the merge knows, and the row's grant on top.
void unite(CoinPlan& plan, CoinLedger winner, const CoinCredits& known, const CoinCredits& knownDebits,
           const ProfileRow& row) {
    const CoinLedger::Taken taken = winner.unite(known, knownDebits);
    plan.credited = taken.credited;
    plan.creditedGiven = taken.given;
    plan.coins = winner.shown();
    plan.debt = winner.owed();
    plan.base = winner.base();
    plan.credits = std::move(winner.credits);
    plan.debits = std::move(winner.debits);
    planGrant(plan, row);
}

// A guest's balance, or one in another row's ledger, joins the row's as `mergeCoins` tells, with the rest of it where
// the coin rule would have it win (`bringsRest`); a row whose balance cannot be read is left until one can.
CoinPlan joinCoins(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& purchases, bool bringsRest) {
    if (!row.Gold) return leftAsItIs(device, purchases);
    // The arrival is named after the guest's ledger, which every copy of its data shares.
    const std::string mark = hashed(device.ledgerOf.empty() ? device.Unique_Id : device.ledgerOf);
    CoinPlan plan{.statistics = CoinPlan::Statistics::addedToRow, .ledgerOf = row.Unique_Id};
    CoinCredits known = knownPurchases(row, device, purchases);
    CoinCredits knownDebits = row.debits;
    // What lies beneath the guest's entries (a debit where it is below none).
    CoinCredits ledger = positive(device.credits.value_or(device.ownPurchases)), debits = device.debits;
    const int balance = joining(ledger, debits, devicesLedger(device, purchases).balance, row.Unique_Id);
    const CoinCounts named = counted(ledger, debits);
    const int beneath = engine::saturatingAdd(balance, -named.balance);
    const auto add = [&](const std::string& name, int coins) {
        (coins >= 0 ? known : knownDebits).emplace(name, coins >= 0 ? coins : engine::saturatingNegate(coins));
    };
    if (bringsRest) {
        // Its whole ledger by its names, and what lies beneath as an arrival, of no coins too.
        known.merge(CoinCredits(ledger));
        knownDebits.merge(CoinCredits(debits));
        add(arrivalCredit(mark, engine::saturatingAdd(device.givenCoins, -named.given),
                          engine::saturatingAdd(device.spentCoins, -named.spent)),
            beneath);
    } else {
        // Behind the row: its purchases, and its whole ledger under the mark, which counts as one debit.
        known.merge(purchasesBrought(device, row.Unique_Id));
        const auto under = [&](std::string_view name) { return fmt::format("{}{}-{}", behindPrefix, mark, name); };
        for (const auto& [name, coins] : ledger) known.emplace(under(name), coins);
        for (const auto& [name, coins] : debits) knownDebits.emplace(under(name), coins);
        if (beneath != 0) add(under(behindBase), beneath);
    }
    unite(plan, rowsLedger(row, purchases), known, knownDebits, row);
    return plan;
}

}  // namespace

std::string seriesCredit(std::string_view prefix, std::string_view series, int from, int to) {
    return fmt::format("{}{}-{}-{}", prefix, series, from, to);
}

void addAtPlaces(CoinCredits& credits, std::string_view prefix, std::string_view series, int from, int coins) {
    credits.emplace(seriesCredit(prefix, series, from, engine::saturatingAdd(from, coins)), coins);
    joinGiven(credits);
}

int placesEnd(const CoinCredits& credits, std::string_view prefix, std::string_view series) {
    int end = 0;
    for (const Places& places : paidPlaces(credits, series, prefix)) end = std::max(end, places.to);
    return end;
}

std::string drawnSeries(std::string_view copy, int count, std::string_view draw) {
    return fmt::format("{}.{}.{}", copy, count, draw);
}

std::optional<std::pair<std::string_view, int>> seriesDrawn(std::string_view series) {
    const auto first = series.find('.'), last = series.rfind('.');
    if (first == 0 || first == std::string_view::npos || first == last) return std::nullopt;
    const auto count = place(series.substr(first + 1, last - first - 1));
    return count ? std::optional(std::pair{series.substr(0, first), *count}) : std::nullopt;
}

bool foldedAway(std::string_view series, const FoldedBelow& folded) {
    const auto drawn = seriesDrawn(series);
    if (!drawn || folded.contains(series)) return drawn.has_value();
    const auto below = folded.find(drawn->first);
    return below != folded.end() && drawn->second < below->second;
}

CoinLedger savedLedger(const CoinPlan& plan) {
    CoinLedger saved{engine::saturatingAdd(plan.base, counted(plan.credits, plan.debits).balance), plan.credits,
                     plan.debits};
    const auto folded = [&](const auto& entry) {
        const auto series = seriesOf(entry.first);
        return series && std::ranges::find(plan.folded, *series) != plan.folded.end();
    };
    std::erase_if(saved.credits, folded);
    std::erase_if(saved.debits, folded);
    return saved;
}

std::string arrivalCredit(std::string_view mark, int given, int spent) {
    return seriesCredit(arrivalPrefix, mark, std::max(given, 0), std::max(spent, 0));
}

CoinCounts counted(const CoinCredits& credits, const CoinCredits& debits) {
    CoinCounts counts;
    // What each guest behind the account bought, was given and spent, by its mark; and the marks of guests of which a
    // copy joined ahead, for which a copy behind counts only what the one ahead lacked.
    std::map<std::string_view, CoinCounts> guests;
    std::set<std::string, std::less<>> arrived;
    for (const CoinCredits* entries : {&credits, &debits})
        for (const auto& [id, coins] : *entries) {
            if (!id.starts_with(arrivalPrefix)) continue;
            const std::vector<std::string> parts = split(id.substr(arrivalPrefix.size()), '-');
            arrived.insert(parts.front());
            if (parts.size() != 3) continue;
            counts.given = engine::saturatingAdd(counts.given, place(parts[1]).value_or(0));
            counts.spent = engine::saturatingAdd(counts.spent, place(parts[2]).value_or(0));
        }
    const auto count = [&](std::string_view id, int coins, int sign) {
        coins = std::max(coins, 0);
        if (const auto behind = behindEntry(id); behind && arrived.contains(behind->mark)) {
            // Each entry counts for what the ledger by its names lacks of it; what lies beneath is in the arrival.
            const CoinCredits& named = sign > 0 ? credits : debits;
            if (behind->name == behindBase || named.contains(behind->name)) return;
            id = behind->name, coins = creditedCoins(named, std::string(id), coins);
            counts.behind = engine::saturatingAdd(counts.behind, -sign * coins);
        } else if (behind) {
            CoinCounts& guest = guests[behind->mark];
            const bool bought = purchase(behind->name) && behind->name != behindBase;
            int& sum = sign < 0 ? guest.spent : bought ? guest.bought : guest.given;
            sum = engine::saturatingAdd(sum, coins);
            return;
        }
        counts.balance = engine::saturatingAdd(counts.balance, sign * coins);
        if (seriesPlaces(id, givenCoinsPrefix))
            counts.given = engine::saturatingAdd(counts.given, coins);
        else if (seriesPlaces(id, spentCoinsPrefix))
            counts.spent = engine::saturatingAdd(counts.spent, coins);
        else if (boughtEntry(id) && (sign > 0 || id.starts_with(leftPrefix)))
            counts.bought = engine::saturatingAdd(counts.bought, sign * coins);
    };
    for (const auto& [id, coins] : credits) count(id, coins, 1);
    for (const auto& [id, coins] : debits) count(id, coins, -1);
    for (const auto& [mark, guest] : guests) {
        const int beyond = std::clamp(engine::saturatingAdd(guest.spent, -guest.given), 0, guest.bought);
        counts.behind = engine::saturatingAdd(counts.behind, beyond);
        counts.balance = engine::saturatingAdd(counts.balance, -beyond);
        counts.spent = engine::saturatingAdd(counts.spent, beyond);
    }
    return counts;
}

int CoinLedger::base() const { return engine::saturatingAdd(balance, -counted(credits, debits).balance); }

int CoinLedger::owed() const { return balance < 0 ? engine::saturatingNegate(balance) : 0; }

CoinLedger::Taken CoinLedger::unite(const CoinCredits& knownCredits, const CoinCredits& knownDebits) {
    Taken taken;
    const int behind = counted(credits, debits).behind;
    const auto takeIn = [](CoinCredits& held, const CoinCredits& known, int* given) {
        int brought = 0;
        for (const auto& [id, coins] : known) {
            if (held.contains(id)) continue;
            const int coming = creditedCoins(held, id, coins);
            brought = engine::saturatingAdd(brought, coming);
            if (given && !boughtEntry(id)) *given = engine::saturatingAdd(*given, coming);
            held.emplace(id, coins);
        }
        joinGiven(held);
        return brought;
    };
    taken.credited = takeIn(credits, knownCredits, &taken.given);
    const int debited = engine::saturatingAdd(takeIn(debits, knownDebits, nullptr),
                                              engine::saturatingAdd(counted(credits, debits).behind, -behind));
    balance = engine::saturatingAdd(balance, engine::saturatingAdd(taken.credited, -debited));
    return taken;
}

std::string grantReceiptFor(std::string_view rowId, std::string_view lastReceipt, int from, int to,
                            std::string_view placed) {
    return seriesCredit(receiptPrefix, grantSeries(rowId, lastReceipt, placed), from, to);
}

CoinCredits CoinPlan::withGrant(CoinCredits credits) const {
    if (clearsGrant())
        for (const auto& [receipt, coins] : grantCredits) credits.emplace(receipt, coins);
    return credits;
}

std::vector<std::optional<NamedCoins>> listedCoins(std::string_view listed) {
    std::vector<std::optional<NamedCoins>> entries;
    for (const std::string& entry : split(listed, '|')) {
        const auto equals = entry.rfind('=');
        const auto coins = equals == std::string::npos || equals == 0 ? std::nullopt : place(entry.substr(equals + 1));
        entries.push_back(coins ? std::optional(NamedCoins{entry.substr(0, equals), *coins}) : std::nullopt);
    }
    return entries;
}

std::string withEntry(std::string_view listed, std::string_view name, int coins) {
    return fmt::format("{}{}{}={}", listed, listed.empty() ? "" : "|", name, coins);
}

std::optional<std::vector<NamedCoins>> grantPlacements(std::string_view placed, int waiting) {
    std::vector<NamedCoins> listed;
    int total = 0;
    for (const std::optional<NamedCoins>& entry : listedCoins(placed)) {
        if (!entry || entry->coins == 0) return std::nullopt;
        listed.push_back(*entry);
        total = engine::saturatingAdd(total, entry->coins);
    }
    if (total != waiting) return std::nullopt;
    return listed;
}

CoinCredits uncreditedBalanceIncludes(const CoinCredits& logged, const CoinCredits& ownPurchases) {
    CoinCredits included = positive(logged);
    included.merge(positive(ownPurchases));
    return included;
}

CoinPlan mergeCoins(const ProfileRow& row, const DeviceProfile& read, const CoinCredits& logged, bool cloudWins) {
    const CoinCredits purchases = positive(logged);
    DeviceProfile device = read;
    if (!device.ledgerOf.empty() && device.ledgerOf == row.Unique_Id) leaveOutFolded(device, row);
    const bool anotherRow = !device.Unique_Id.empty() && device.Unique_Id != row.Unique_Id;
    if (anotherRow || (!device.ledgerOf.empty() && device.ledgerOf != row.Unique_Id))
        return joinCoins(row, device, purchases, !cloudWins);
    // The device's balance is in the row's ledger: the union of the two over the row's base. A row whose balance was
    // written outside the ledger merges by the coin rule, which makes the base anew.
    const bool ledger = rowLedger(row) && device.ledgerOf == row.Unique_Id;
    CoinCredits known = knownPurchases(row, device, purchases);
    // What this balance includes stays in whichever balance wins (the row's lacks it only where the cloud lost a save);
    // a device that keeps no credits yet brings the coins that it was given among its own, which no log holds.
    if (device.credits && row.credits)
        known.merge(positive(*device.credits));
    else if (!device.credits)
        for (const auto& [id, coins] : positive(device.ownPurchases))
            if (!boughtEntry(id)) known.emplace(id, coins);
    CoinCredits knownDebits = row.debits;
    knownDebits.insert(device.debits.begin(), device.debits.end());
    // A switch's arrival has no balance of the account's own: the row's wins whenever it can be read, with what the
    // device's ledger names on top; one that cannot be read is left as it is, and never wins by the coin rule.
    const bool readable = row.Gold.has_value();
    const std::optional<std::string> arrival = ledger ? std::nullopt : device.arrival;
    CoinPlan plan;
    if (arrival) {
        plan.arrivalSettled = !arrival->empty() && row.arrivalsTaken.contains(*arrival);
        if (!plan.arrivalSettled && !readable) return leftAsItIs(device, purchases);
        if (!plan.arrivalSettled) plan.arrivalMark = *arrival;
    }
    const bool rowWins = readable && (ledger || arrival || cloudWins);
    plan.adoptCoinStatistics = rowWins;
    // A device from before the ledger whose balance stands meets a row that keeps one, or a switch's arrival: what it
    // brings counts on top of the row's statistics, so that devices from before the ledger do not take turns there.
    if (ledger)
        plan.statistics = CoinPlan::Statistics::addedToDevice;
    else if (arrival ? rowWins : !rowWins && rowLedger(row))
        plan.statistics = CoinPlan::Statistics::addedToRow;
    plan.ledgerOf = arrival && !plan.arrivalSettled ? device.ledgerOf : row.Unique_Id;
    unite(plan, rowWins ? rowsLedger(row, purchases) : devicesLedger(device, purchases), known, knownDebits, row);
    if (ledger) foldClosed(plan, row, device);
    return plan;
}

CoinCredits purchasesBrought(const DeviceProfile& device, std::string_view accountRow) {
    CoinCredits brought = positive(device.credits.value_or(device.ownPurchases));
    std::erase_if(brought, [&](const auto& entry) {
        return !purchase(entry.first) || leftElsewhere(device.debits, entry.first, accountRow);
    });
    return brought;
}

std::string leftFor(std::string_view accountRow, std::string_view order) {
    return fmt::format("{}{}-{}", leftPrefix, hashed(accountRow), order);
}

CoinPlan mergeCoinsOnLoad(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged,
                          int totalLevels) {
    const int rowLevel = std::clamp(row.LastUnlockedLevel, 0, std::max(totalLevels, 1));
    const bool cloudWins =
        device.coinsLost || (device.hasSavedItsRow && (device.isUserChanged || rowLevel > device.LastUnlockedLevel));
    return mergeCoins(row, device, logged, cloudWins);
}

CoinPlan mergeCoinsOnSave(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged) {
    return mergeCoins(row, device, logged, device.coinsLost);
}

CoinPlan mergeCoinsOfBalance(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged) {
    CoinPlan plan = mergeCoinsOnSave(row, device, logged);
    plan.leaveGrant();
    return plan;
}
}  // namespace puffmere
