// The rules that reconcile the player's profile row in the cloud with the device: what a session-start load takes
// from the row, what a save writes over it, and what a login with an account decides. Plain values in, a plan out;
// the cloud operations carry the plans out and own every request.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backend/coins/coin_rules.h"

namespace puffmere {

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
    // The row's ledger: the debits that its balance includes, and the base beneath its credits and debits; none for
    // a row from before the ledger, whose balance is the base of its first merge.
    CoinCredits debits;
    std::optional<int> coinBase;
    // The marks of the account switches whose balance the row took in, each with what its player did meanwhile: one
    // for each device that came over, so that a device's merge does not hide another's.
    std::set<std::string, std::less<>> arrivalsTaken;
    // The row's claims of the series, each the mark of the launch that went on with it last, and the counts below
    // which each copy's series are folded into its base.
    std::map<std::string, std::string, std::less<>> seriesClaims;
    FoldedBelow foldedBelow;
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
    // The device came over to the row's account by a switch, and no save has given the row its balance since: the
    // switch's mark, which that save leaves in the row.
    std::optional<std::string> arrival;
    // The debits that the balance includes, the coins that the ledger is below none, and the row whose ledger the
    // balance is in (empty for a device from before the ledger, or one that came over by a switch).
    CoinCredits debits;
    int debt = 0;
    std::string ledgerOf;
    // The coin statistics: what a guest that joins an account was given and spent.
    int givenCoins = 0, spentCoins = 0;
    // The series that this copy closed, each with the claim of it that the row last took from this copy (none for
    // none), which the row still holds where no other launch went on with it.
    std::map<std::string, std::string, std::less<>> closedSeries;
    // The copy that this device's series name, and when it drew the last that it had when a save of it last landed:
    // those that it drew since are its own, which no row holds, nor can have folded.
    std::string seriesCopy;
    int drawnWhenSaved = 0;
};

enum class OfferCourse {
    Resume,       // an offer is running: load its content
    CheckForNew,  // the last offer has rested long enough: the next purchase history chooses a new one
    NoCheck,      // the last offer is still resting
    AsItWas,      // the special mode holds the offers as they stand
};

struct ProfileLoadPlan {
    // The device's balance by the coin rule (backend/coins/coin_rules.h); the grant is paid only once the row's
    // `CoinsToAdd` has been cleared on the condition that it still holds it.
    CoinPlan coins;
    // The row is level with the device or ahead: its progress, id, first day and name come over.
    bool adoptProgress = false;
    int lastUnlockedLevel = 1;
    // The player id to take on; empty to keep the device's. The merge is saved in the row read, whose id the device
    // plays under from now on, or did already.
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
