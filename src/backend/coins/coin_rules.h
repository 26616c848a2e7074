// The rules of the coins: what a merge of a balance with the row takes in, once, of the purchases, grants and coins
// given in play that reached any balance of the account, and of the coins spent on any of its devices, and what the
// operators' grant pays. Plain values in, a plan out; the coins' book (backend/coins/coins.h) carries the plans out.
//
// A balance is a ledger: a base, the credits that came to it (a purchase by its order id, a grant by its receipt, coins
// given at places of a device's series, a guest's arrival by its mark) and the debits that went from it (coins spent at
// places of a device's series), each named once. Its coins are the base plus the credits less the debits, never below
// none; a merge is the union of two ledgers over the row's base, so that every device of an account and its row come
// to one balance in whatever order they merge. Rows and devices from before the ledger keep their balance as the base
// of their first merge.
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

// Coins that reached a balance of the account and are to reach each of its devices once, by what names them: a
// purchase by its order id, an operators' grant by its receipt.
using CoinCredits = std::map<std::string, int, std::less<>>;
// Of the series folded into a row's base: by copy, the second before which that copy's are; by series, the last few;
// and what all of them gave and spent, which the coin statistics still count.
using FoldedBelow = std::map<std::string, int, std::less<>>;
inline constexpr std::string_view foldedGiven = "given", foldedSpent = "spent";

// What a ledger's entries add up to: the balance over its base, and the coin statistics that they count, of which
// `behind` is what guests behind the account take: beyond what they were given, or what a copy ahead did not bring.
struct CoinCounts {
    int balance = 0, given = 0, spent = 0, bought = 0, behind = 0;
};
CoinCounts counted(const CoinCredits& credits, const CoinCredits& debits);

// A balance with what names its changes: the credits that came to it and the debits that went from it, each once, over
// the base that they do not name. The balance is below none where two devices spent the same coins apart: it shows
// none, and owes the rest, which later credits pay first.
struct CoinLedger {
    int balance = 0;
    CoinCredits credits, debits;
    int base() const;
    int shown() const { return std::max(balance, 0); }
    int owed() const;
    // What the union with another ledger's entries credited to this one: each credit that it lacked comes once, and of
    // one at places of a series that it holds in part, the places that it lacked; `given` of those coins were given.
    struct Taken {
        int credited = 0, given = 0;
    };
    Taken unite(const CoinCredits& knownCredits, const CoinCredits& knownDebits);
};

// The balance that a merge leaves, and the grant that its save takes.
struct CoinPlan {
    // The balance that won, with the credits that it lacked; the grant is not in it.
    int coins = 0;
    // What that balance includes.
    CoinCredits credits;
    // The coins of the credits that it lacked, which were bought on another device, granted to it or given to it in
    // play; `creditedGiven` of them were given.
    int credited = 0;
    int creditedGiven = 0;
    // The debits that the balance includes (coins spent, a guest's arrival that spent more than it brought), and the
    // base beneath the credits and debits: the coins are `base` + credits - debits, shown as `coins` and, where the
    // ledger is below none (two devices spent the same coins apart), owed as `debt`, which later credits pay first.
    CoinCredits debits;
    int base = 0;
    int debt = 0;
    // How the coin statistics count the merge: the device's own, with the coins bought that the union added
    // (`kept`); the device's, with what the union added to its ledger (`addedToDevice`: a merge of the row's ledger);
    // or the row's, with what the union added to the row's (`addedToRow`: a guest's join, a device that came over by a
    // switch, or one from before the ledger that meets a row that keeps one).
    enum class Statistics { kept, addedToDevice, addedToRow } statistics = Statistics::kept;
    // The row whose ledger the device's balance is in once the plan is taken; empty where it stays as it was.
    std::string ledgerOf;
    // The row's balance won, and its coin statistics come with it.
    bool adoptCoinStatistics = false;
    // The operators' grant that the save clears, with the receipt it leaves in the row; `grant` is what is paid once
    // that save has landed: only the coins of the grant that the balance does not hold already (after clears that
    // the cloud lost).
    int grant = 0;
    std::string grantReceipt;
    // The receipts that the payment adds to the balance, each with the coins that it pays: one for each placement of
    // the grant that it pays any of; `grantReceipt` is among them when it pays any.
    CoinCredits grantCredits;
    bool clearsGrant() const { return !grantReceipt.empty(); }
    // The grant stays in the row, for another save to take.
    void leaveGrant() { grant = 0, grantReceipt.clear(), grantCredits.clear(); }
    // What `credits` include once the grant has been paid: its receipts with the coins that they paid.
    CoinCredits withGrant(CoinCredits credits) const;
    // For a device that came over to the account by a switch and whose balance the row does not hold yet: the mark
    // that the save leaves in the row with a balance that includes what the player earned and spent since the switch.
    std::string arrivalMark;
    // The row holds that mark already: the balance is the row's, with what the device's ledger names that it lacks,
    // and the account's from now on.
    bool arrivalSettled = false;
    // The row's balance cannot be read, and the device holds no balance of the account's own: the save leaves the
    // row's balance, its coin statistics and its credits as they are, and its grant with them.
    bool leavesBalance = false;
    // The closed series that the save folds into the row's base, and what the row says of its folded series after it.
    std::vector<std::string> folded;
    FoldedBelow foldedBelow;
};
// What a save writes of the plan's ledger in the row: its entries, less those of the series that it folds, over a base
// that takes them in. The device keeps them until a merge finds them folded, so that a save that does not land loses
// none of them.
CoinLedger savedLedger(const CoinPlan& plan);

// Coins that the game gave the player in play (a level's reward, a gift, a prize, a first login's, those with no more
// adverts) are credited as a series of each device's own, each coin at its place: "given-SERIES-FROM-TO", the places of
// all that the device was given, so that they too reach each balance of the account once, whichever balance a merge
// keeps. A balance's credits hold each series as the few spans of places that they cover.
inline constexpr std::string_view givenCoinsPrefix = "given-";
std::string givenCoinsCredit(std::string_view series, int from, int to);
// The device's other series, in the same form and at places of the same series: coins spent (`Wallet::spend`), which
// are debits; coins taken for what can still be handed back (a booster chosen before a level), debits too; and coins
// handed back, credits. Neither of the last two counts as spent or given.
inline constexpr std::string_view spentCoinsPrefix = "spent-", takenCoinsPrefix = "taken-",
                                  returnedCoinsPrefix = "returned-";
// The device's series, each kind with whether it books debits.
struct DeviceSeries {
    std::string_view prefix;
    bool debit;
};
inline constexpr std::array<DeviceSeries, 4> deviceSeries{
    {{givenCoinsPrefix, false}, {returnedCoinsPrefix, false}, {spentCoinsPrefix, true}, {takenCoinsPrefix, true}}};
std::string seriesCredit(std::string_view prefix, std::string_view series, int from, int to);
void addAtPlaces(CoinCredits& credits, std::string_view prefix, std::string_view series, int from, int coins);
int placesEnd(const CoinCredits& credits, std::string_view prefix, std::string_view series);

// A series names the copy of the data that drew it (the computer and the folder's place) and when, in seconds, each
// later than the copy's last: "COPY.SECOND.DRAW". A series that its copy has closed (it drew another) and that no
// other launch went on with folds into the row's base at that copy's next save. The row names the last few that it
// folded of each copy, and the second before which the rest of that copy's are folded (`CoinFolded`): an entry of
// such a series that the row does not hold is in its base already. So a row holds a few series of each copy, however
// many launches drew one. A series of the form from before (a draw alone) is never folded.
std::string drawnSeries(std::string_view copy, int count, std::string_view draw);
std::optional<std::pair<std::string_view, int>> seriesDrawn(std::string_view series);
bool foldedAway(std::string_view series, const FoldedBelow& folded);

// A guest's balance that joins an account, beyond what it brings by order ids, named by a mark of its own, with the
// coins that the guest was given and spent: "arrival-MARK-GIVEN-SPENT". Among the credits, or, where the guest had
// spent more than the rest of its balance, among the debits.
inline constexpr std::string_view arrivalPrefix = "arrival-";
std::string arrivalCredit(std::string_view mark, int given, int spent);
// A guest's ledger that joins an account behind its row, each entry under the mark: "behind-MARK-" and the entry's name
// ("base" for what lies beneath them), so that every copy of the guest's data brings each once. What counts of it is
// one debit: what the guest spent beyond what it was given, out of its purchases, which come by their order ids.
inline constexpr std::string_view behindPrefix = "behind-";
// A purchase that an account took from a guest's own row: a debit there of what it brought, named after the account
// and the order id ("left-ACCOUNT-ORDER", the account's row id hashed), so that neither the log nor a copy of the
// guest's data that holds the purchase brings it back to that row's balances. A ledger that joins that account brings
// the purchase, never the debit; one that joins another brings neither.
inline constexpr std::string_view leftPrefix = "left-";
std::string leftFor(std::string_view accountRow, std::string_view order);

// The coins of a grant are a series, each coin at its place (50 coins at places 0 to 49). A receipt names the series
// (from the row's id, its last receipt and the mark of the coins' placement) and the places of the coins that it
// paid, "grant-SERIES-FROM-TO", so a row whose clears were lost, however often, names coins that a balance has been
// paid already, and the receipts of two devices that took one coin overlap rather than pay it twice. The operators'
// tool marks each placement anew and lists the placements of the grant that waits in `GrantPlaced`, each a series of
// its own, so coins placed after the cloud lost earlier ones with the clear that paid them (a grant whole, or coins
// added to one that waits) are paid in full. A row whose grant carries no such list (no mark, placed by hand, or a
// single mark) is one series over all its coins, later ones at places after the first: 30 added to 50 at 50 to 79.
std::string grantReceiptFor(std::string_view rowId, std::string_view lastReceipt, int from, int to,
                            std::string_view placed = {});

// Coins by name as the device keeps its ledger and the operators' tool the placements of a grant: "NAME=COINS" joined
// by "|". Each entry in order, none for one of another form (no name, or coins that are no whole number of none or
// more); and the list with one entry more.
struct NamedCoins {
    std::string name;
    int coins = 0;
};
std::vector<std::optional<NamedCoins>> listedCoins(std::string_view listed);
std::string withEntry(std::string_view listed, std::string_view name, int coins);
// The placements of the grant that waits, as `GrantPlaced` lists them by their marks in the order placed; none when it
// lists none, or when they do not add up to the coins that wait.
std::optional<std::vector<NamedCoins>> grantPlacements(std::string_view placed, int waiting);

// What the balance of a device that keeps no credits yet includes: every purchase logged so far, and its own, which
// the log may take only later (one bought while the log was read).
CoinCredits uncreditedBalanceIncludes(const CoinCredits& logged, const CoinCredits& ownPurchases);

// The coins of a merge: the union of the row's ledger and the device's, over the row's base where the device's balance
// is in the row's ledger. A balance from before the ledger, or a row whose `Gold` its ledger does not come to, merges
// by the coin rule (`cloudWins` once it has chosen the row's balance): every entry known (`logged`, the purchases of
// the account's log, the row's, and the device's where both keep credits) that the winning balance lacks is added to
// it, once, and the balance that it keeps is the base from then on. A device that came over by a switch takes the
// row's balance whenever it can be read, with what the player did since, named in the device's ledger, on top. A guest
// that merges with another id's row (its first login to a known account), or a device whose ledger is another row's,
// joins the row's ledger: its purchases come by their order ids, and, where the coin rule would have its balance win
// (it is at the row's level or further on, or has never saved its row), the rest of its balance: its ledger by its
// names, and what lies beneath them as an arrival named after that ledger, so that copies of one guest's data bring
// what they share once; behind the row, its ledger under that mark, so that copies of it that join in any order take
// each coin spent or given once.
CoinPlan mergeCoins(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged, bool cloudWins);
// What a guest's balance brings by their order ids to the account of the row `accountRow` that it joins: its
// purchases, but those that left its own row for another account.
CoinCredits purchasesBrought(const DeviceProfile& device, std::string_view accountRow);
// The coins of a session's load, by the coin rule: until this device has saved its row, and whenever it is ahead, its
// own balance stands; the row's wins when it is ahead or the account has changed, and always when the device's was lost
// (a row's level beyond the `totalLevels` that exist counts as the last).
CoinPlan mergeCoinsOnLoad(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged,
                          int totalLevels);
// The coins of a profile save: the device's balance wins, unless it was lost.
CoinPlan mergeCoinsOnSave(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged);
// The coins of a save of the balance alone, as a profile save's; the grant stays in the row for the next load or save.
CoinPlan mergeCoinsOfBalance(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged);

}  // namespace puffmere
