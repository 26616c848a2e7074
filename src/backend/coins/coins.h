// The coins' book: every coin that the player paid for, was granted or was given in play reaches each balance of the
// account once. It keeps what this device's balance includes, the grant that a save of this device is taking and the
// purchases on their way to the account's purchase log, and carries out the merges that the coin rules plan
// (backend/coins/coin_rules.h); the profile sync and the purchase log call it at each step, and it alone writes these
// preferences and the coins' attributes of a profile row.
//
// A balance travels with its ledger: a row's `Gold` with its `CoinCredits`, `CoinDebits` and `CoinBase`, the device's
// balance with the preferences of the same names, written in one go with it. A purchase is credited by its order id
// in the write that grants it, and is kept on its way to the log under its buyer's id; coins that the game gives
// (`Wallet::give`), spends (`Wallet::spend`), takes or hands back (`Wallet::trade`) are named at this device's next
// places of their kind in the write that moves them. A grant is taken by a save of the row that clears `CoinsToAdd` on
// the condition that the row still holds it and leaves its receipt; the device notes that receipt before the save goes
// and is paid once it has landed, or at the next read, when the receipt is among the row's credits. The states and
// their steps are drawn in docs/cloud.md.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/coins/coin_rules.h"
#include "engine/storage/preferences.h"
#include "platform/table_store.h"

namespace puffmere {
struct UsersProfileData;
}

namespace puffmere::coins {

// The purchases that rows of the log name, by order id, with their coins: those of the cloud's own coins, and those
// without an order id, name nothing that a balance could include.
CoinCredits purchasesIn(const std::vector<Item>& logRows);
// What a merge reads of a row: its last grant's receipt, the mark of its grant's placement and its credits.
void readRow(const Item& item, ProfileRow& row);
// What a merge with the row of `rowId` reads of the device: its balance and what that includes, its own purchases while
// it keeps no credits, the purchases of that row's player that the log lacks, and whether a restore lost the balance.
// The device's ledger comes with it (its debits, what it owes, whose ledger it is in), and the mark of a switch that
// brought it over to the row's account.
void readDevice(DeviceProfile& device, std::string_view rowId);

// Before a save: the balance that won, with what it lacked, in one write. A grant that this device's save took, and
// whose payment a game stopped on the way left undone, comes among the row's credits and is recorded as paid now.
void take(const CoinPlan& plan, const ProfileRow& row);
// The coins' part of a save: the credits that the balance includes, and for the row read (`rowRead`) the condition that
// no other device took a grant since the read and, with a grant, its clear and its receipt; gives the series it claims.
std::string addToSave(UpdateItemRequest& request, const ProfileRow& read, const CoinPlan& plan, bool rowRead);
// The balance that a save writes in the row's `Gold`: the device's, with the grant that the save takes, which the
// device is paid once the save has landed.
int savedBalance(const CoinPlan& plan);
// The coin statistics that a save writes with that balance: the device's, with the grant among the coins bought.
void writeStatistics(UsersProfileData& row, const CoinPlan& plan);
// Just before a save goes: the receipt of the grant that it takes is noted.
void saving(const CoinPlan& plan, bool rowRead);
// The save's answer: the grant that it took is paid, and a save refused on its condition took nothing. True for that
// refusal: another device saved the row or took a grant meanwhile.
bool answered(const WriteResult& saved, const CoinPlan& plan, std::string_view claimed);
// A save of the balance has landed with its claim of the series `claimed`: one that gave the row the balance of a
// device that came over by a switch, with what the player did meanwhile, ends that device's arrival.
void balanceSaved(const CoinPlan& plan, std::string_view claimed);

// A device's first row: the credits that its balance starts with (every purchase logged, and its own), unless it keeps
// some, and their attribute in the row.
bool keepsCredits();
void startCredits(const CoinCredits& logged);
void addToFirstRow(Item& row);

// A purchase whose coins are in the balance from now on, and its row for the log, kept until the log has taken it;
// each in the write that grants it.
void notePurchase(const std::string& orderId, int coins);
void noteToLog(Item logRow);
// The rows of this device's purchases that the log has not taken yet, each under its buyer's id, whoever holds the
// device now; one without a buyer's id is the player's who holds the device when it goes.
std::vector<Item> purchasesToLog();
// The log of `buyer` holds the row now; the device keeps those of the last week, and at least the last 25, so that a
// cut of the cloud that loses them does not lose them for the log.
void purchaseLogged(const Item& row, std::string_view buyer);
// The log of `buyer` as read, every row of it: the purchases of this device that it took and has lost since (a cut of
// the cloud) are on their way to it again, and returned.
std::vector<Item> logRead(std::string_view buyer, const std::vector<Item>& logRows);

// For an account switch: none of what this player's balance includes, nor their purchases and grant under way, passes
// with `preferences` to the other account, whose next merge takes its own balance with what it includes. The
// purchases on their way to the log stay on the device, named as the player's of `uniqueId`.
void leaveBehind(std::string_view uniqueId,
                 std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences);
// Stored with the other account's progress: a switch's mark of its own. What the player earns and spends from now on,
// named in the device's ledger, goes on top of the account's balance at the merge that can read it; until a save gives
// the row that balance with the mark, every merge takes it so, once, and a row whose balance cannot be read is left as
// it is.
void arrive(std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences);
// The device's balance is the account's: a row made from the device, or one that holds the switch's mark.
void settleArrival();

// A balance set from outside the game's rules (the driver's `coins`): the difference is named under a mark of its own,
// as an arrival from outside, so that the account's other devices take it once.
void setBalance(int balance);

// What the operators send to grant `coins` to the player of the row `uniqueId`, whose `CoinsToAdd` holds `waiting`
// and whose `GrantPlaced` holds `placed` as they read them (none and empty when they hold nothing): a grant placed on
// a row that holds none, or coins added to one whose placements are listed, go as a placement of their own, marked
// with `mark`, a text that no placement used before; coins added to a grant without that list continue its series.
// It goes on the condition that the row is there and holds what was read.
UpdateItemRequest grantPlacement(const std::string& uniqueId, std::optional<int> waiting, const std::string& placed,
                                 int coins, const std::string& mark);

}  // namespace puffmere::coins
