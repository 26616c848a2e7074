// The rules of the coins: what a merge of a balance with the row takes in, once, of the purchases and grants that
// reached any balance of the account, and what the operators' grant pays. Plain values in, a plan out; the coins'
// book (backend/coins/coins.h) carries the plans out.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace puffmere {

struct ProfileRow;
struct DeviceProfile;

// The product and price under which the operators' coins are logged.
inline constexpr std::string_view OrderFromAWS = "OrderFromAWS";

// Coins that reached a balance of the account and are to reach each of its devices once, by what names them: a
// purchase by its order id, an operators' grant by its receipt.
using CoinCredits = std::map<std::string, int, std::less<>>;

// The balance that a merge leaves, and the grant that its save takes.
struct CoinPlan {
    // The balance that won, with the credits that it lacked; the grant is not in it.
    int coins = 0;
    // What that balance includes.
    CoinCredits credits;
    // The coins of the credits that it lacked, which were bought on another device or granted to it.
    int credited = 0;
    // The row's balance won, and its coin statistics come with it.
    bool adoptCoinStatistics = false;
    // The operators' grant that the save clears, with the receipt it leaves in the row; `grant` is what is paid once
    // that save has landed: only the coins of the grant that the balance does not hold already (after clears that
    // the cloud lost).
    int grant = 0;
    std::string grantReceipt;
    bool clearsGrant() const { return !grantReceipt.empty(); }
    // The grant stays in the row, for another save to take.
    void leaveGrant() { grant = 0, grantReceipt.clear(); }
    // What `credits` include once the grant has been paid: its receipt with the coins that it paid, when it paid any.
    CoinCredits withGrant(CoinCredits credits) const;
    // What the balance includes once the grant has been paid.
    CoinCredits creditsWithGrant() const { return withGrant(credits); }
};

// The coins that the operators place in a row between two of its clears are one series, each coin at its place: the
// first grant's coins at 0 to 49, say, and 30 added later at 50 to 79. A receipt names the row's series (from the
// row's id, its last receipt and the mark of the grant's placement) and the places of the coins that it paid,
// "grant-SERIES-FROM-TO", so a row whose clears were lost, however often and whatever the operators added meanwhile,
// names coins that a balance has been paid already, and the receipts of two devices that took one coin overlap rather
// than pay it twice. A grant placed on a row that holds none has a mark of its own, so one placed after the cloud
// lost an earlier grant whole, its placement and its clear, starts a series that no balance has been paid of.
std::string grantReceiptFor(std::string_view rowId, std::string_view lastReceipt, int from, int to,
                            std::string_view placed = {});

// What the balance of a device that keeps no credits yet includes: every purchase logged so far, and its own, which
// the log may take only later (one bought while the log was read).
CoinCredits uncreditedBalanceIncludes(const CoinCredits& logged, const CoinCredits& ownPurchases);

// The coins of a merge. `cloudWins` once the coin rule has chosen the row's balance. Every credit known (`logged`,
// the purchases of the account's log, and the row's) that the winning balance lacks is added to it, once; so are the
// purchases of a device that merges with another id's row, which that row's log does not hold. Its grants stay behind.
CoinPlan mergeCoins(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged, bool cloudWins);
// The coins of a save, of the profile or of the balance alone: the device's balance wins, unless it was lost.
CoinPlan mergeCoinsOnSave(const ProfileRow& row, const DeviceProfile& device, const CoinCredits& logged);

}  // namespace puffmere
