#include "backend/coins/coin_rules.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "backend/profile_merge.h"
#include "engine/core/arithmetic.h"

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
    return placed.empty() ? hashed(fmt::format("{}\n{}", rowId, lastReceipt))
                          : hashed(fmt::format("{}\n{}\n{}", rowId, lastReceipt, placed));
}

// The receipts that games before the series wrote: the row's id, its last receipt and the whole grant, hashed.
std::string formerReceipt(std::string_view rowId, std::string_view lastReceipt, int coins) {
    return fmt::format("{}{}", receiptPrefix, hashed(fmt::format("{}\n{}\n{}", rowId, lastReceipt, coins)));
}

// Places [from, to) in a series of grants.
struct Places {
    int from = 0, to = 0;
};

struct GrantPlaces {
    std::string_view series;
    Places places;
};

std::optional<int> place(std::string_view digits) {
    int value = 0;
    const auto [end, failed] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (failed != std::errc{} || end != digits.data() + digits.size() || digits.empty() || value < 0)
        return std::nullopt;
    return value;
}

// What a credit of the series form with that prefix names: a grant's receipt, or coins that a device was given.
std::optional<GrantPlaces> seriesPlaces(std::string_view id, std::string_view prefix) {
    if (!id.starts_with(prefix)) return std::nullopt;
    id.remove_prefix(prefix.size());
    const auto first = id.find('-');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = id.find('-', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto from = place(id.substr(first + 1, second - first - 1)), to = place(id.substr(second + 1));
    if (!from || !to || *from >= *to) return std::nullopt;
    return GrantPlaces{id.substr(0, first), {*from, *to}};
}

// What a receipt of the series form names; none for a purchase's order id or a former receipt.
std::optional<GrantPlaces> grantPlaces(std::string_view id) { return seriesPlaces(id, receiptPrefix); }
std::optional<GrantPlaces> givenPlaces(std::string_view id) { return seriesPlaces(id, givenCoinsPrefix); }

// The places of a series that a balance has been paid, by its receipts (or the credits of coins given), in order.
std::vector<Places> paidPlaces(const CoinCredits& credits, std::string_view series,
                               std::string_view prefix = receiptPrefix) {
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

// Where the places of `paid` (in order) that follow on from the first one end.
int paidUpTo(const std::vector<Places>& paid) {
    int end = 0;
    for (const Places& places : paid) {
        if (places.from > end) break;
        end = std::max(end, places.to);
    }
    return end;
}

// How much of the grants of the row's present series a balance took under former receipts: each named the whole
// grant, and after a lost clear to which the operators had added, held only the coins that it paid.
int formerlyPaid(const CoinCredits& credits, std::string_view rowId, std::string_view lastReceipt) {
    std::set<int> reached{0};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [id, coins] : credits) {
            if (!id.starts_with(receiptPrefix) || grantPlaces(id) || coins <= 0) continue;
            for (const int from : reached) {
                const int to = engine::saturatingAdd(from, coins);
                if (!reached.contains(to) && id == formerReceipt(rowId, lastReceipt, to)) {
                    reached.insert(to);
                    grew = true;
                    break;
                }
            }
        }
    }
    return *reached.rbegin();
}

CoinCredits positive(const CoinCredits& credits) {
    CoinCredits kept;
    for (const auto& [id, coins] : credits)
        if (coins > 0) kept.emplace(id, coins);
    return kept;
}

// The coins that a credit not yet held brings to a balance: a grant's, or coins given, those of its places that the
// balance lacks.
int creditedCoins(const CoinCredits& held, const std::string& id, int coins) {
    if (const auto named = grantPlaces(id)) return unpaid(named->places, paidPlaces(held, named->series));
    if (const auto named = givenPlaces(id))
        return unpaid(named->places, paidPlaces(held, named->series, givenCoinsPrefix));
    return coins;
}

// What a device's balance includes that it may carry into a merge: its purchases, by their order ids, and, into a row
// of its own account, the grants that it was paid and the coins that the game gave it. The save that took a grant left
// its receipt in the row, which lacks it only where the cloud lost that save (a copy from before it put back): the
// paid device's balance brings it back. A guest's grants and coins given, credited in series of the guest's, stay
// behind, or come into another row with the rest of its balance where that row's balance does not win.
CoinCredits deviceBrings(const DeviceProfile& device, bool ownAccount) {
    CoinCredits brought = positive(device.credits.value_or(device.ownPurchases));
    if (!ownAccount)
        std::erase_if(brought, [&](const auto& entry) {
            return entry.first.starts_with(receiptPrefix) || entry.first.starts_with(givenCoinsPrefix);
        });
    return brought;
}

CoinCredits givenIn(const CoinCredits& credits) {
    CoinCredits given = positive(credits);
    std::erase_if(given, [](const auto& entry) { return !entry.first.starts_with(givenCoinsPrefix); });
    return given;
}

// The credits of coins given, each series as few spans of places as its credits cover, so that what a balance
// includes of a device's play grows by no entry for each award.
void joinGiven(CoinCredits& credits) {
    std::map<std::string, std::vector<Places>, std::less<>> series;
    for (auto entry = credits.begin(); entry != credits.end();) {
        if (const auto named = givenPlaces(entry->first)) {
            series[std::string(named->series)].push_back(named->places);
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
            credits.emplace(givenCoinsCredit(name, places.from, places.to), places.to - places.from);
    }
}

// What a series of the row's grant pays the balance: the places that it lacks, from where those that it holds end,
// since they were paid before clears that the cloud lost. The row is cleared under the receipt of the last series
// that pays anything, or of the last one when none does.
void takeSeries(CoinPlan& plan, const ProfileRow& row, std::string_view mark, int coins, bool formerToo) {
    std::vector<Places> paid = paidPlaces(plan.credits, grantSeries(row.Unique_Id, row.GrantReceipt, mark));
    if (formerToo) paid.insert(paid.begin(), {0, formerlyPaid(plan.credits, row.Unique_Id, row.GrantReceipt)});
    const Places owed{std::min(paidUpTo(paid), coins), coins};
    const int lacking = unpaid(owed, paid);
    std::string receipt = grantReceiptFor(row.Unique_Id, row.GrantReceipt, owed.from, owed.to, mark);
    if (lacking > 0) {
        plan.grant = engine::saturatingAdd(plan.grant, lacking);
        plan.grantCredits.emplace(receipt, lacking);
        plan.grantReceipt = std::move(receipt);
    } else if (plan.grant == 0) {
        plan.grantReceipt = std::move(receipt);
    }
}

}  // namespace

std::string givenCoinsCredit(std::string_view series, int from, int to) {
    return fmt::format("{}{}-{}-{}", givenCoinsPrefix, series, from, to);
}

void addGiven(CoinCredits& credits, std::string_view series, int from, int coins) {
    credits.emplace(givenCoinsCredit(series, from, engine::saturatingAdd(from, coins)), coins);
    joinGiven(credits);
}

int givenPlacesEnd(const CoinCredits& credits, std::string_view series) {
    int end = 0;
    for (const Places& places : paidPlaces(credits, series, givenCoinsPrefix)) end = std::max(end, places.to);
    return end;
}

std::string grantReceiptFor(std::string_view rowId, std::string_view lastReceipt, int from, int to,
                            std::string_view placed) {
    return fmt::format("{}{}-{}-{}", receiptPrefix, grantSeries(rowId, lastReceipt, placed), from, to);
}

CoinCredits CoinPlan::withGrant(CoinCredits credits) const {
    if (clearsGrant())
        for (const auto& [receipt, coins] : grantCredits) credits.emplace(receipt, coins);
    return credits;
}

std::optional<std::vector<GrantPlacement>> grantPlacements(std::string_view placed, int waiting) {
    std::vector<GrantPlacement> listed;
    int total = 0;
    while (!placed.empty()) {
        const auto bar = placed.find('|');
        const std::string_view entry = placed.substr(0, bar);
        const auto equals = entry.rfind('=');
        if (equals == std::string_view::npos || equals == 0) return std::nullopt;
        const auto coins = place(entry.substr(equals + 1));
        if (!coins || *coins == 0) return std::nullopt;
        listed.push_back({std::string(entry.substr(0, equals)), *coins});
        total = engine::saturatingAdd(total, *coins);
        if (bar == std::string_view::npos) break;
        placed.remove_prefix(bar + 1);
        if (placed.empty()) return std::nullopt;
    }
    if (listed.empty() || total != waiting) return std::nullopt;
    return listed;
}

std::string withPlacement(std::string_view placed, std::string_view mark, int coins) {
    return fmt::format("{}{}{}={}", placed, placed.empty() ? "" : "|", mark, coins);
}

CoinCredits uncreditedBalanceIncludes(const CoinCredits& logged, const CoinCredits& ownPurchases) {
    CoinCredits included = positive(logged);
    included.merge(positive(ownPurchases));
    return included;
}

CoinPlan mergeCoins(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged, bool cloudWins) {
    const CoinCredits purchases = positive(logged);
    CoinCredits known = purchases;
    if (row.credits) known.merge(positive(*row.credits));
    known.merge(positive(device.unlogged));
    // What this balance includes of purchases stays in whichever balance wins: the row's, where both keep credits,
    // lacks one only when it came from elsewhere (a guest's merge that a kill stopped before its save) or the cloud
    // lost it; a row of another id never counts them.
    // The grants that it was paid and the coins that the game gave the player on this device come to the account's
    // balance in the same way; a guest's stay behind, or come with the rest of its balance.
    // A device that keeps no credits yet (one that came over by a switch, before its first merge) brings the coins
    // that it was given among its own, which no log holds.
    const bool anotherRow = !device.Unique_Id.empty() && device.Unique_Id != row.Unique_Id;
    if (anotherRow || (device.credits && row.credits))
        known.merge(deviceBrings(device, !anotherRow));
    else if (!device.credits)
        known.merge(givenIn(device.ownPurchases));
    CoinPlan plan;
    // A guest that merges with the account's row, and whose balance the coin rule would have win over the row's (it
    // is further on), comes over to it as by a switch that this merge begins: the row's balance stands, the guest's
    // purchases come on top by their order ids, and the rest of its balance as what the player did meanwhile. Behind
    // the row, the row's balance wins with the guest's purchases on top.
    std::optional<SwitchArrival> arrival = device.arrival;
    const bool joins = anotherRow && !cloudWins && (!arrival || arrival->begins);
    if (arrival && arrival->begins && !joins) arrival.reset();
    if (joins) {
        int carried = 0;
        for (const auto& entry : deviceBrings(device, false)) carried = engine::saturatingAdd(carried, entry.second);
        arrival = SwitchArrival{arrival ? arrival->mark : std::string(), engine::saturatingAdd(device.Coins, -carried)};
        if (!arrival->mark.empty()) plan.arrivalBegins = CoinPlan::Arrival{arrival->mark, carried};
    }
    // A device that came over by a switch has no balance of the account's own: the row's wins whenever it can be read,
    // until the row holds the switch's mark, and what the player did meanwhile goes on top. A balance that cannot be
    // read is left as it is, and the device's stands on the device alone. A row that holds the mark took the balance
    // that its save sent, and may have taken other devices' since: it wins once more, with what the player did after
    // that save on top.
    int onTop = 0;
    if (arrival) {
        plan.arrivalSettled = !arrival->mark.empty() && row.arrivalsTaken.contains(arrival->mark);
        plan.leavesBalance = !plan.arrivalSettled && !row.Gold;
        const std::optional<int> since = plan.arrivalSettled ? arrival->sinceSent : std::optional(arrival->meanwhile);
        cloudWins = since && row.Gold;
        onTop = since.value_or(0);
        if (cloudWins && !plan.arrivalSettled) plan.arrivalMark = arrival->mark;
    }
    // A balance that cannot be read never wins.
    plan.adoptCoinStatistics = cloudWins && row.Gold.has_value();
    plan.coins =
        plan.adoptCoinStatistics ? std::max(engine::saturatingAdd(std::max(*row.Gold, 0), onTop), 0) : device.Coins;
    // A row's balance from before credits were kept includes every purchase logged by then.
    // A guest whose balance stands until the row's can be read keeps only what it brings by order ids: the rest of it
    // goes on top of the row's as the player's own doing.
    if (plan.adoptCoinStatistics)
        plan.credits = row.credits.value_or(purchases);
    else if (joins)
        plan.credits = deviceBrings(device, false);
    else
        plan.credits = device.credits.value_or(uncreditedBalanceIncludes(purchases, device.ownPurchases));
    for (const auto& [id, coins] : known) {
        if (plan.leavesBalance) break;
        if (plan.credits.contains(id)) continue;
        const int credited = creditedCoins(plan.credits, id, coins);
        plan.credited = engine::saturatingAdd(plan.credited, credited);
        if (id.starts_with(givenCoinsPrefix)) plan.creditedGiven = engine::saturatingAdd(plan.creditedGiven, credited);
        plan.credits.emplace(id, coins);
    }
    joinGiven(plan.credits);
    plan.coins = engine::saturatingAdd(plan.coins, plan.credited);
    if (row.CoinsToAdd > 0) {
        if (const auto placements = grantPlacements(row.GrantPlaced, row.CoinsToAdd)) {
            for (const GrantPlacement& placement : *placements)
                takeSeries(plan, row, placement.mark, placement.coins, false);
        } else {
            // Former receipts are of grants placed before the marks.
            takeSeries(plan, row, row.GrantPlaced, row.CoinsToAdd, row.GrantPlaced.empty());
        }
    }
    if (plan.leavesBalance) plan.leaveGrant();
    return plan;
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
