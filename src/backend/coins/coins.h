// The coins' book: this device's balance with its ledger, written in one go with it, the grant that a save is taking
// and the purchases on their way to the log. It carries out the merges that the coin rules plan
// (backend/coins/coin_rules.h), and alone writes these preferences and the coins' attributes of a profile row; the
// states and their steps are drawn in docs/cloud.md.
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

// The purchases that rows of the log name, by order id, but the cloud's own coins.
CoinCredits purchasesIn(const std::vector<Item>& logRows);
// What a merge reads of a row beside its record: the grant's receipt and placements, the ledger, claims and folds.
void readRow(const Item& item, ProfileRow& row);
// What a merge with the row of `rowId` reads of the device: its balance with its ledger, its own purchases while it
// keeps no credits, the purchases of that row's player that the log lacks, and the mark of a switch under way.
void readDevice(DeviceProfile& device, std::string_view rowId);

// Before a save: the balance that won, with its ledger and coin statistics, in one write; a grant whose payment a
// stopped game left undone is paid now.
void take(const CoinPlan& plan, const ProfileRow& row);
// The coins' part of a save: the ledger, and for the row read (`rowRead`) the condition that no other device took a
// grant since, with the grant's clear; gives the series that the save claims.
std::string addToSave(UpdateItemRequest& request, const ProfileRow& read, const CoinPlan& plan, bool rowRead);
// The `Gold` and coin statistics that a save writes: the device's, with the grant that the save takes.
int savedBalance(const CoinPlan& plan);
void writeStatistics(UsersProfileData& row, const CoinPlan& plan);
// Just before a save goes: the receipt of the grant that it takes is noted.
void saving(const CoinPlan& plan, bool rowRead);
// The save's answer: the grant that it took is paid; true for a refusal on its condition, which took nothing.
bool answered(const WriteResult& saved, const CoinPlan& plan, std::string_view claimed);
// A save of the balance has landed with its claim of the series `claimed`, and ends a switch's arrival that it took.
void balanceSaved(const CoinPlan& plan, std::string_view claimed);

// A device's first row: the credits that its balance starts with, unless it keeps some, and their attributes.
bool keepsCredits();
void startCredits(const CoinCredits& logged);
void addToFirstRow(Item& row);

// A purchase whose coins are in the balance from now on, and its row for the log, kept until the log has taken it.
void notePurchase(const std::string& orderId, int coins);
void noteToLog(Item logRow);
// This device's purchases that the log has not taken yet, each under its buyer's id (none: whoever holds the device).
std::vector<Item> purchasesToLog();
// The log of `buyer` holds the row now; the device keeps those of the last week, and at least the last 25.
void purchaseLogged(const Item& row, std::string_view buyer);
// The log of `buyer` as read, every row of it: the purchases of this device that it lost go to it again, and return.
std::vector<Item> logRead(std::string_view buyer, const std::vector<Item>& logRows);

// For an account switch: nothing of this player's ledger or grant under way passes with `preferences` to the other
// account; their purchases on the way to the log stay, named as `uniqueId`'s.
void leaveBehind(std::string_view uniqueId,
                 std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences);
// Stored with the other account's progress: a switch's mark, under which what the player does from then on goes on top
// of the account's balance until a save leaves the mark in the row.
void arrive(std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences);
// The device's balance is the account's: a row made from the device, or one that holds the switch's mark.
void settleArrival();

// A balance set from outside the game's rules (the driver's `coins`), the difference named as an arrival of its own.
void setBalance(int balance);

// What the operators send to grant `coins` to the row `uniqueId`, whose `CoinsToAdd` and `GrantPlaced` held `waiting`
// and `placed` as read: a placement marked `mark`, unless it adds to a grant without a list of placements, whose series
// it continues; on the condition that the row is there and holds what was read.
UpdateItemRequest grantPlacement(const std::string& uniqueId, std::optional<int> waiting, const std::string& placed,
                                 int coins, const std::string& mark);

}  // namespace puffmere::coins
