// The rules that reconcile the player's profile row in the cloud with the device: what a session-start load takes
// from the row, what a save writes over it, and what a login with an account decides. Plain values in, a plan out;
// the cloud operations carry the plans out and own every request.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace puffmere {

// Coins that reached a balance of the account and are to reach each of its devices once, by what names them: a
// purchase by its order id, an operators' grant by its receipt.
using CoinCredits = std::map<std::string, int, std::less<>>;

// What the merges read of a profile row. A value that the row holds in a form the game cannot read is none, and the
// device's own stands.
struct ProfileRow {
    std::string Unique_Id;
    int LastUnlockedLevel = 0;
    std::optional<int> Gold = 0;
    int CoinsToAdd = 0;
    std::optional<int> PurchasedCoins = 0;
    std::optional<int> SpentCoins = 0;
    std::optional<int> FreeCoins = 0;
    std::string FirstPlayingDay;
    std::string UserName;
    std::string XmlName;
    int UserOfferId = 0;
    std::string UserOfferStartDate;
    // The receipt of the last grant taken from the row.
    std::string GrantReceipt;
    // The operators' mark of the placement of the grant that waits, or of the last one placed: a new one for each
    // grant placed on a row that held none; none on a row whose grants were placed before marks were kept.
    std::string GrantPlaced;
    // The credits that the row's `Gold` includes; none for a row written before they were kept, whose balance counts
    // as including every logged purchase.
    std::optional<CoinCredits> credits;
};

// What the merges read of the device.
struct DeviceProfile {
    int Coins = 0;
    int LastUnlockedLevel = 1;
    std::string UserName;
    // The stand-in name for a player who chose none.
    std::string shortId;
    // This device has saved or created its row before ("NewAWSCoinsUpdate").
    bool hasSavedItsRow = false;
    // The account changed in this run, so the row's coins win.
    bool isUserChanged = false;
    // The credits that the balance includes; none on a device that has not kept them yet, whose balance counts as
    // including every logged purchase.
    std::optional<CoinCredits> credits;
    // A restore could not bring the balance back: the row's wins, as on a device that joins the account.
    bool coinsLost = false;
    // While it keeps no credits: the purchases made on it that its balance includes, which the account's log may
    // not hold yet.
    CoinCredits ownPurchases;
    // The player id that the device's purchases are logged under. A row of another id (a guest's login to an account
    // that has a profile) has them neither in its log nor in its credits.
    std::string Unique_Id;
    // The purchases of the row's player that this device made and the account's log has not taken yet: offline, or
    // before an account switch. The balance that wins includes them, whoever's it is.
    CoinCredits unlogged;
};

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

enum class OfferCourse {
    Resume,       // an offer is running: load its content
    CheckForNew,  // the last offer has rested long enough: the next purchase history chooses a new one
    NoCheck,      // the last offer is still resting
    AsItWas,      // the special mode holds the offers as they stand
};

struct ProfileLoadPlan {
    // The device's balance by the coin rule; the grant is paid only once the row's `CoinsToAdd` has been cleared on
    // the condition that it still holds it.
    CoinPlan coins;
    // The row is level with the device or ahead: its progress, id, first day and name come over.
    bool adoptProgress = false;
    int lastUnlockedLevel = 1;
    // The player id to take on; empty to keep the device's.
    std::string uniqueId;
    std::string firstPlayingDay;
    std::string userName;
    OfferCourse offer = OfferCourse::NoCheck;
    // The special level files named for this player.
    std::vector<std::string> levelFiles;
};

struct ProfileLoadInput {
    ProfileRow row;
    DeviceProfile device;
    // Days from the offer's start to now, with fractions; none when the stored date cannot be read.
    std::optional<double> daysSinceOfferStart;
    int offerRestDays = 14;
    bool specialMode = false;
    // The levels that exist: a row's level beyond them is garbled, and the player stops at the last one.
    int totalLevels = 0;
    // The account's logged purchases that carry coins.
    CoinCredits logged;
};

ProfileLoadPlan mergeProfileOnLoad(const ProfileLoadInput& input);

// What a save writes over the row's progress, balance and name: the device is right, but a save never lowers the
// level, never replaces a chosen name with the stand-in, and never drops a credit that the row knows of.
struct ProfileSavePlan {
    CoinPlan coins;
    int LastUnlockedLevel = 1;
    std::string UserName;
};
ProfileSavePlan refreshProfileOnSave(const ProfileRow& row, const DeviceProfile& device, std::string_view socialName,
                                     const CoinCredits& logged = {});

// A name the player chose, as opposed to none or a stand-in.
bool isChosenName(std::string_view name, std::string_view shortId);

// The row's comma-separated level file names, trimmed, without empty parts; none for "NA".
std::vector<std::string> levelFileNames(std::string_view xmlName);

// Which profile a login continues with.
enum class AccountCase {
    FirstLoginKnownAccount,  // a guest logs in to an account that has a profile: load it
    ChangedAccountKnown,     // another account with a profile: wipe the device once that profile is in hand
    SameAccountAgain,        // reload the player's own profile
    FirstLoginNewAccount,    // the bonus, and the device's profile saved with its new account
    ChangedAccountNew,       // another account without a profile: wipe the device and start a fresh identity
    Nothing,
};

struct AccountDecision {
    AccountCase course = AccountCase::Nothing;
    // The profile to load, for the cases that load one.
    std::string profileId;
    bool resetTournaments = false;
};

inline constexpr std::string_view GuestFacebookId = "1111111";
inline constexpr int FirstLoginBonus = 15;

// `found` is every profile carrying the account, in the order the table returned them.
AccountDecision decideAccount(std::vector<ProfileRow> found, std::string_view meId, std::string_view previousFacebookId,
                              std::string_view currentUniqueId);

}  // namespace puffmere
