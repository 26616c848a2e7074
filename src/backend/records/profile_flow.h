// What the syncs of the player's profile row share: one story (syncProfile) that reads the row with the account's
// logged purchases, merges, saves on the condition that the row is still the one read and answers, and a table of
// steps (ProfileFlow) for each sync to tell what it does differently: the session's load (profile_load.cpp), the save
// after a change (profile_save.cpp), the save before the device goes over to another player (leaving_save.cpp), the
// save of the balance alone (balance_save.cpp), and the insert of a row that is missing (profile_insert.cpp).
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backend/cloud_records.h"
#include "backend/profile_merge.h"
#include "backend/records/profile_sync.h"
#include "platform/table_store.h"

namespace puffmere::profile_flow {

inline constexpr std::string_view profileTable = UsersProfileData::table;

// What a save writes of the row: all of it, all but the balance (a save that leaves the row's balance as it is), or
// the balance alone, with its coin statistics. Never the values that only the operators set.
enum class Saved { Everything, AllButTheBalance, TheBalance };
std::span<const RecordField<UsersProfileData>> savedFields(Saved saved);

// The cloud sync is on and the network is there.
bool mayGoOn();

// A row read, with the names of the values that it holds in a form the game cannot read.
struct ReadProfile {
    Item item;
    UsersProfileData row;
    std::vector<std::string> unreadable;
};

// The row as the merges see it, and the device as a merge with the row of `rowId` sees it.
ProfileRow rulesView(const ReadProfile& read);
DeviceProfile deviceView(const std::string& rowId);

// The coins of the account's purchases, by order id, as its log holds them; none when it cannot be read.
Routine readLoggedCredits(CloudRoad road, std::string uniqueId, std::shared_ptr<std::optional<CoinCredits>> logged);

// A merge with the row, taken on the device, and the save that carries it to the row: `coins` is what its answer pays,
// and `claims` the series that it claims in the row.
struct Merged {
    UpdateItemRequest save;
    CoinPlan coins;
    std::string claims;
};

// The save of a row, with the coins' part (backend/coins/coins.h) of `saved`: a save of the row read is made on the
// condition that no other device took a grant since, and may take the grant.
Merged profileSave(const UsersProfileData& row, const ProfileRow& read, const CoinPlan& saved, const CoinPlan& coins);

// How many purchases of the account the row counts, whichever device saves it last: those that the merge knows by their
// order ids (those of the balance, and those of the log), or the device's own count (`onTheDevice`, which counts the
// operators' grants too) where that is more, each less the purchases that left the row for an account that a guest
// joined.
int purchasesCounted(int onTheDevice, const CoinPlan& plan, CoinCredits logged);

void announceLevelFiles(const UsersProfileData& row);

// Whoever waits for a sync to hear whether the row took the device's state.
using Landed = std::shared_ptr<bool>;

// What one sync of the row is about; the flows read and fill it as they go.
struct Sync {
    CloudRoad road;
    // The row to read: the player's own, or, for a load, the row of another id.
    std::string id;
    // Whoever waits hears whether the row took the device's state.
    Landed landed;
    // A leaving player's save: nothing follows it, since the device goes over to another player at once. A guest's
    // before it joins the account of another row (`joins`, that row's id) leaves out what that account's row takes.
    bool leaves = false;
    std::string joins;
    // A save that fetches the player's id when it is not known yet, and that the level sync follows.
    bool fetchesId = false;
    // Whoever waits for a coin save.
    Reply<RequestStatus> done;
    // The player id that the device played under when the load was asked for: a load that comes once the device plays
    // under another is left.
    std::string playedUnder;
};
using SharedSync = std::shared_ptr<Sync>;

// What the three syncs of the row do differently at each step of the one story that they share (syncProfile):
//
//   | step      | load                           | save                           | coins                     |
//   |-----------|--------------------------------|--------------------------------|---------------------------|
//   | ready     | each try: the road             | each try: the switch, the road | once: the road, the cover |
//   | no row    | made from the device           | made from the device           | made; the cover goes      |
//   | merge     | the coin and progress rules    | the device is right            | the balance alone         |
//   | answered  | the grant paid; or refused     | the same                       | refused                   |
//   | not saved | quiet: the next load pays      | quiet                          | answered; the cover goes  |
//   | saved     | switch over; the levels follow | the levels follow a made one   | answered; the cover goes  |
//
// A leaving player's save is a save whose waiter hears the answer and which nothing follows.
struct ProfileFlow {
    // Whether the try numbered `attempt` (from 1) may go on; sets the id to read.
    Routine (*ready)(SharedSync sync, int attempt, std::shared_ptr<bool> goesOn);
    // The row is not there.
    Routine (*missing)(SharedSync sync);
    // The row, or the account's purchase log, could not be read.
    void (*unread)(Sync& sync);
    // The merge, taken on the device; none when nothing is to be saved, whoever waits having been told.
    std::optional<Merged> (*merge)(Sync& sync, ReadProfile& read, CoinCredits logged);
    // The coins' part of the save's answer: a landed save pays the grant that it took. True when the save was refused
    // because another device saved the row or took a grant since the read.
    bool (*answered)(const WriteResult& saved, const Merged& merged);
    void (*failed)(Sync& sync, const WriteResult& saved);
    void (*landed)(Sync& sync, const Merged& merged);
};

// One sync of the player's row: ready, read, merge and take, save, answer.
Routine syncProfile(ProfileFlow flow, SharedSync sync, int attempt = 1);

// The steps that the load and the save share.
Routine insertWhenMissing(SharedSync sync);
bool grantAnswered(const WriteResult& saved, const Merged& merged);
void leftAsItWas(Sync&);
void leftAsItWas(Sync&, const WriteResult&);
// The row holds the device's state: a leaving player's waiter hears it, else `follows` says whether the levels follow.
void rowTookTheDevice(Sync& sync, bool follows);

extern const ProfileFlow loadFlow;
extern const ProfileFlow saveFlow;

// Makes the player's row from the device; `followed`: the level sync follows the new row, as it does not a leaving
// player's.
Routine insertProfile(Reply<RequestStatus> done, CloudRoad road, bool followed = true);
// The row holds the device's state: a save owed to it is paid.
void afterRowSaved();
// The cloud refused a save as written (a row grown beyond what a row may hold): no save is owed again until one lands.
void saveRefusedAsWritten();

// A save of the device's state that fetches the player's id when it is not known, and that the levels follow.
Routine saveMade(CloudRoad road, Landed landed);

// A guest's save just before it joins the account of the row `joins`: the purchases that that account takes leave the
// guest's own row, each by a debit in `saved` of the coins that it brings there, out of `balance`. Gives the coins that
// left.
int leaveTheJoinedAccountsPurchases(const std::string& joins, CoinPlan& saved, int balance);

}  // namespace puffmere::profile_flow
