#include "backend/profile_merge.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <set>

#include <fmt/format.h>

#include "engine/core/arithmetic.h"

namespace puffmere {

namespace {

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool isEmptyText(std::string_view text) { return text.empty() || text == "NA"; }

OfferCourse offerCourse(const ProfileLoadInput& input) {
    const int offer = input.row.UserOfferId;
    if (offer >= 1 && offer <= 99) return OfferCourse::Resume;
    const bool rested =
        isEmptyText(input.row.UserOfferStartDate) ||
        input.daysSinceOfferStart.value_or(std::numeric_limits<double>::infinity()) > input.offerRestDays;
    if (!rested) return OfferCourse::NoCheck;
    return input.specialMode ? OfferCourse::AsItWas : OfferCourse::CheckForNew;
}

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

// What a receipt of the series form names; none for a purchase's order id or a former receipt.
std::optional<GrantPlaces> grantPlaces(std::string_view id) {
    if (!id.starts_with(receiptPrefix)) return std::nullopt;
    id.remove_prefix(receiptPrefix.size());
    const auto first = id.find('-');
    if (first == std::string_view::npos) return std::nullopt;
    const auto second = id.find('-', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const auto from = place(id.substr(first + 1, second - first - 1)), to = place(id.substr(second + 1));
    if (!from || !to || *from >= *to) return std::nullopt;
    return GrantPlaces{id.substr(0, first), {*from, *to}};
}

// The places of a series that a balance has been paid, by its receipts, in order.
std::vector<Places> paidPlaces(const CoinCredits& credits, std::string_view series) {
    std::vector<Places> paid;
    for (const auto& entry : credits)
        if (const auto named = grantPlaces(entry.first); named && named->series == series)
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

// The coins that a credit not yet held brings to a balance: a grant's, those of its places that the balance lacks.
int creditedCoins(const CoinCredits& held, const std::string& id, int coins) {
    const auto named = grantPlaces(id);
    return named ? unpaid(named->places, paidPlaces(held, named->series)) : coins;
}

// The purchases that a device's balance includes, by their order ids: its grants' receipts are not among them.
CoinCredits devicePurchases(const DeviceProfile& device) {
    CoinCredits purchases = positive(device.credits.value_or(device.ownPurchases));
    std::erase_if(purchases, [](const auto& entry) { return entry.first.starts_with(receiptPrefix); });
    return purchases;
}

}  // namespace

std::string grantReceiptFor(std::string_view rowId, std::string_view lastReceipt, int from, int to,
                            std::string_view placed) {
    return fmt::format("{}{}-{}-{}", receiptPrefix, grantSeries(rowId, lastReceipt, placed), from, to);
}

CoinCredits CoinPlan::withGrant(CoinCredits credits) const {
    if (clearsGrant() && grant > 0) credits.emplace(grantReceipt, grant);
    return credits;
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
    if (!device.Unique_Id.empty() && device.Unique_Id != row.Unique_Id) known.merge(devicePurchases(device));
    CoinPlan plan;
    // A balance that cannot be read never wins.
    plan.adoptCoinStatistics = cloudWins && row.Gold.has_value();
    plan.coins = plan.adoptCoinStatistics ? std::max(*row.Gold, 0) : device.Coins;
    // A row's balance from before credits were kept includes every purchase logged by then.
    if (plan.adoptCoinStatistics)
        plan.credits = row.credits.value_or(purchases);
    else
        plan.credits = device.credits.value_or(uncreditedBalanceIncludes(purchases, device.ownPurchases));
    for (const auto& [id, coins] : known) {
        if (plan.credits.contains(id)) continue;
        plan.credited = engine::saturatingAdd(plan.credited, creditedCoins(plan.credits, id, coins));
        plan.credits.emplace(id, coins);
    }
    plan.coins = engine::saturatingAdd(plan.coins, plan.credited);
    if (row.CoinsToAdd > 0) {
        // The places of the series that the balance holds already were paid before clears that the cloud lost; the
        // rest of the grant is paid now, from where they end.
        // Former receipts are of grants placed before the marks.
        std::vector<Places> paid =
            paidPlaces(plan.credits, grantSeries(row.Unique_Id, row.GrantReceipt, row.GrantPlaced));
        if (row.GrantPlaced.empty())
            paid.insert(paid.begin(), {0, formerlyPaid(plan.credits, row.Unique_Id, row.GrantReceipt)});
        const Places grant{std::min(paidUpTo(paid), row.CoinsToAdd), row.CoinsToAdd};
        plan.grant = unpaid(grant, paid);
        plan.grantReceipt = grantReceiptFor(row.Unique_Id, row.GrantReceipt, grant.from, grant.to, row.GrantPlaced);
    }
    return plan;
}

CoinPlan mergeCoinsOnSave(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged) {
    return mergeCoins(row, device, logged, device.coinsLost);
}

bool isChosenName(std::string_view name, std::string_view shortId) {
    const std::string_view text = trimmed(name);
    return !text.empty() && text != "Guest User" && text != shortId;
}

std::vector<std::string> levelFileNames(std::string_view xmlName) {
    std::vector<std::string> names;
    if (isEmptyText(trimmed(xmlName))) return names;
    while (!xmlName.empty()) {
        const auto comma = xmlName.find(',');
        const std::string_view part = trimmed(xmlName.substr(0, comma));
        if (!part.empty()) names.emplace_back(part);
        if (comma == std::string_view::npos) break;
        xmlName.remove_prefix(comma + 1);
    }
    return names;
}

ProfileLoadPlan mergeProfileOnLoad(const ProfileLoadInput& input) {
    const ProfileRow& row = input.row;
    const DeviceProfile& device = input.device;
    const int rowLevel = std::clamp(row.LastUnlockedLevel, 0, std::max(input.totalLevels, 1));

    ProfileLoadPlan plan;
    // Until this device has saved its row, and whenever it is ahead, its own coins stand; the cloud's win when it
    // is ahead, the account has changed or the device's were lost. What the winner lacks of the coins bought or
    // granted on other devices comes on top, and the operators' grant on top of that.
    const bool cloudCoins =
        device.coinsLost || (device.hasSavedItsRow && (device.isUserChanged || rowLevel > device.LastUnlockedLevel));
    plan.coins = mergeCoins(row, device, input.logged, cloudCoins);

    plan.adoptProgress = rowLevel >= device.LastUnlockedLevel;
    plan.lastUnlockedLevel = plan.adoptProgress ? rowLevel : device.LastUnlockedLevel;
    if (plan.adoptProgress) {
        plan.uniqueId = row.Unique_Id;
        plan.firstPlayingDay = row.FirstPlayingDay;
    }
    // The device shows the row's name, unless that is only a stand-in and the player has chosen one here.
    plan.userName = isChosenName(row.UserName, device.shortId) || !isChosenName(device.UserName, device.shortId)
                        ? row.UserName
                        : device.UserName;

    plan.offer = offerCourse(input);
    plan.levelFiles = levelFileNames(row.XmlName);
    return plan;
}

ProfileSavePlan refreshProfileOnSave(const ProfileRow& row, const DeviceProfile& device, std::string_view socialName,
                                     const CoinCredits& logged) {
    ProfileSavePlan plan;
    plan.coins = mergeCoinsOnSave(row, device, logged);
    plan.LastUnlockedLevel = std::max(row.LastUnlockedLevel, device.LastUnlockedLevel);
    if (isChosenName(device.UserName, device.shortId))
        plan.UserName = device.UserName;
    else if (row.UserName.empty())
        plan.UserName = socialName;
    else
        plan.UserName = row.UserName;
    return plan;
}

AccountDecision decideAccount(std::vector<ProfileRow> found, std::string_view meId, std::string_view previousFacebookId,
                              std::string_view currentUniqueId) {
    // A row without an id is garbled and can be nobody's profile.
    std::erase_if(found, [](const ProfileRow& row) { return trimmed(row.Unique_Id).empty(); });
    // The most advanced profile, then the richest; equal ones keep the table's order.
    std::ranges::stable_sort(found, [](const ProfileRow& a, const ProfileRow& b) {
        if (a.LastUnlockedLevel != b.LastUnlockedLevel) return a.LastUnlockedLevel > b.LastUnlockedLevel;
        return a.Gold > b.Gold;
    });
    const bool guestBefore = previousFacebookId.empty() || previousFacebookId == GuestFacebookId;
    const bool sameAccount = meId == previousFacebookId;

    AccountDecision decision;
    if (!found.empty()) {
        const std::string& best = found.front().Unique_Id;
        if (guestBefore) {
            decision = {AccountCase::FirstLoginKnownAccount, best, best != currentUniqueId};
        } else if (!sameAccount) {
            decision = {AccountCase::ChangedAccountKnown, best, true};
        } else {
            decision = {AccountCase::SameAccountAgain, std::string(currentUniqueId), false};
        }
    } else if (guestBefore) {
        decision.course = AccountCase::FirstLoginNewAccount;
    } else if (!sameAccount) {
        decision = {AccountCase::ChangedAccountNew, {}, true};
    }
    return decision;
}

}  // namespace puffmere
