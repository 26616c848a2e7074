// The rules of the coins: a merge of a balance with the row takes in, once, every coin bought, granted, given or spent
// on any device of the account, and the operators' grant. A balance is a ledger (a base, and credits and debits each
// named once), and a merge is the union of two ledgers, so that every device and the row come to one balance in any
// order. Plain values in, a plan out, which the coins' book (backend/coins/coins.h) carries out; docs/cloud.md tells
// the whole story and the forms of the entries' names.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace puffmere {

struct ProfileRow;
struct DeviceProfile;

// The product and price under which the operators' coins are logged.
inline constexpr std::string_view OrderFromAWS = "OrderFromAWS";

// Coins that reached a balance of the account, by what names them, to reach each of its devices once.
using CoinCredits = std::map<std::string, int, std::less<>>;
// Of the series folded into a row's base: by copy, the second before which its series are; the last few by name; and
// what all of them gave and spent.
using FoldedBelow = std::map<std::string, int, std::less<>>;
inline constexpr std::string_view foldedGiven = "given", foldedSpent = "spent";

// What `map` holds under `key`, or none.
template <typename Map>
typename Map::mapped_type valueIn(const Map& map, std::string_view key) {
    const auto found = map.find(key);
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

// What a ledger's entries add up to over its base, and count; `behind` is what guests behind the account take beyond
// what they were given, or what a copy ahead did not bring.
struct CoinCounts {
    int balance = 0, given = 0, spent = 0, bought = 0, behind = 0;
};
CoinCounts counted(const CoinCredits& credits, const CoinCredits& debits);

// A balance with the entries that name its changes. Below none where two devices spent the same coins apart, it shows
// none and owes the rest, which later credits pay first.
struct CoinLedger {
    int balance = 0;
    CoinCredits credits, debits;
    int base() const;
    int shown() const { return std::max(balance, 0); }
    int owed() const;
    // The union with another ledger's entries: what it credited (each credit that it lacked, and of a series that it
    // holds in part the places that it lacked), `given` of which were given.
    struct Taken {
        int credited = 0, given = 0;
    };
    Taken unite(const CoinCredits& knownCredits, const CoinCredits& knownDebits);
};

// The balance that a merge leaves, and the grant that its save takes.
struct CoinPlan {
    // The balance that won, with what it lacked, grant aside: `base` + credits - debits, shown as `coins` and owed as
    // `debt` where it is below none; `credited` the coins of the credits that it lacked, `creditedGiven` of them given.
    int coins = 0;
    CoinCredits credits;
    int credited = 0, creditedGiven = 0;
    CoinCredits debits;
    int base = 0, debt = 0;
    // How the coin statistics count the merge: the device's own with the coins bought that the union added (`kept`),
    // the device's with what the union added to its ledger (`addedToDevice`), or the row's with what it added to the
    // row's (`addedToRow`: a guest's join, a switch's arrival, a device from before the ledger).
    enum class Statistics { kept, addedToDevice, addedToRow } statistics = Statistics::kept;
    // The row whose ledger the device's balance is in once the plan is taken; empty where it stays as it was.
    std::string ledgerOf;
    // The row's balance won, and its coin statistics come with it.
    bool adoptCoinStatistics = false;
    // The grant that the save clears, with the receipt that it leaves; `grant` is paid once that save has landed, less
    // what the balance holds already from clears that the cloud lost; one receipt for each placement that it pays.
    int grant = 0;
    std::string grantReceipt;
    CoinCredits grantCredits;
    bool clearsGrant() const { return !grantReceipt.empty(); }
    // The grant stays in the row, for another save to take.
    void leaveGrant() { grant = 0, grantReceipt.clear(), grantCredits.clear(); }
    // `credits` with the grant's receipts, once it has been paid.
    CoinCredits withGrant(CoinCredits credits) const;
    // A switch's arrival: the mark that the save leaves in the row with the balance that includes what the player did
    // since, or that the row holds it already and the balance is the account's.
    std::string arrivalMark;
    bool arrivalSettled = false;
    // The row's balance cannot be read, and the device holds none of the account's: the save leaves the row's balance,
    // statistics, credits and grant as they are.
    bool leavesBalance = false;
    // The closed series that the save folds into the row's base, and what the row says of its folded series after it.
    std::vector<std::string> folded;
    FoldedBelow foldedBelow;
};
// What a save writes of the plan's ledger: its entries less those of the series that it folds, over a base that takes
// them in. The device keeps them until a merge finds them folded, so that a save that does not land loses none.
CoinLedger savedLedger(const CoinPlan& plan);

// The device's series, "PREFIX-SERIES-FROM-TO": coins given and handed back (credits), spent and taken for what can
// still be handed back (debits); a balance holds each series as the few spans that it covers.
inline constexpr std::string_view givenCoinsPrefix = "given-", spentCoinsPrefix = "spent-", takenCoinsPrefix = "taken-",
                                  returnedCoinsPrefix = "returned-";
std::string seriesCredit(std::string_view prefix, std::string_view series, int from, int to);
inline std::string givenCoinsCredit(std::string_view series, int from, int to) {
    return seriesCredit(givenCoinsPrefix, series, from, to);
}
struct DeviceSeries {
    std::string_view prefix;
    bool debit;
};
inline constexpr std::array<DeviceSeries, 4> deviceSeries{
    {{givenCoinsPrefix, false}, {returnedCoinsPrefix, false}, {spentCoinsPrefix, true}, {takenCoinsPrefix, true}}};
void addAtPlaces(CoinCredits& credits, std::string_view prefix, std::string_view series, int from, int coins);
int placesEnd(const CoinCredits& credits, std::string_view prefix, std::string_view series);

// A series drawn, "COPY.SECOND.DRAW", and whether the row's base has taken it in (a series of the form from before, a
// draw alone, never folds).
std::string drawnSeries(std::string_view copy, int count, std::string_view draw);
std::optional<std::pair<std::string_view, int>> seriesDrawn(std::string_view series);
bool foldedAway(std::string_view series, const FoldedBelow& folded);

// A guest's balance that joins an account ahead of it, beyond its entries: "arrival-MARK-GIVEN-SPENT"; a guest's ledger
// that joins behind it, each entry under its mark: "behind-MARK-NAME"; a purchase that an account took from a guest's
// own row, a debit there: "left-ACCOUNT-ORDER".
inline constexpr std::string_view arrivalPrefix = "arrival-", behindPrefix = "behind-", leftPrefix = "left-";
std::string arrivalCredit(std::string_view mark, int given, int spent);
std::string leftFor(std::string_view accountRow, std::string_view order);

// A grant's receipt, "grant-SERIES-FROM-TO": the places paid of the series of the row's id, its last receipt and the
// placement's mark, so that however often the cloud lost a clear, two receipts of one coin overlap.
std::string grantReceiptFor(std::string_view rowId, std::string_view lastReceipt, int from, int to,
                            std::string_view placed = {});

// Coins by name, as the device keeps its ledger and the operators' tool a grant's placements: "NAME=COINS" joined by
// "|". Each entry in order, none for one of another form; and the list with one entry more.
struct NamedCoins {
    std::string name;
    int coins = 0;
};
std::vector<std::optional<NamedCoins>> listedCoins(std::string_view listed);
std::string withEntry(std::string_view listed, std::string_view name, int coins);
// The placements of the grant that waits, by their marks in the order placed; none unless they add up to it.
std::optional<std::vector<NamedCoins>> grantPlacements(std::string_view placed, int waiting);

// What the balance of a device that keeps no credits yet includes: every purchase logged so far, and its own.
CoinCredits uncreditedBalanceIncludes(const CoinCredits& logged, const CoinCredits& ownPurchases);

// The coins of a merge: the union of the row's ledger and the device's, over the row's base where the device's is in
// the row's ledger; else by the coin rule (`cloudWins` where it chose the row's balance), the winner's balance becoming
// the base. A switch's arrival takes the row's balance with its own entries on top; a guest's, or a device's in another
// row's ledger, joins the row's ledger ahead of it (where the coin rule would have it win) or behind it.
CoinPlan mergeCoins(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged, bool cloudWins);
// What a guest brings by order ids to the account of `accountRow`: its purchases, less those that left for another.
CoinCredits purchasesBrought(const DeviceProfile& device, std::string_view accountRow);
// The coins of a session's load, by the coin rule: the device's balance stands until it has saved its row and while
// it is ahead; the row's wins when it is ahead or the account changed, and when the device's was lost (a row's level
// beyond the `totalLevels` that exist counts as the last).
CoinPlan mergeCoinsOnLoad(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged,
                          int totalLevels);
// The coins of a profile save: the device's balance wins, unless it was lost; of a save of the balance alone, the same
// with the grant left in the row for the next load or save.
CoinPlan mergeCoinsOnSave(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged);
CoinPlan mergeCoinsOfBalance(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged);

}  // namespace puffmere
