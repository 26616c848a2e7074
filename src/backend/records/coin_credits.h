// The coins bought or granted on any device of the account that this device's balance includes (a purchase by its
// order id, a grant by its receipt; backend/profile_merge.h), kept in one write with the balance, so that a game
// stopped at any moment neither loses a credit nor takes one twice.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/profile_merge.h"
#include "engine/storage/preferences.h"
#include "platform/attribute_value.h"

namespace puffmere::coin_credits {

// None on a device that has not kept them yet.
std::optional<CoinCredits> held();
// The purchases of this device that its balance includes while it keeps no credits yet, which the account's log may
// not hold yet.
CoinCredits ownUncredited();
// The balance and what it includes, with the coins that came with them counted as bought, in one write.
void hold(int balance, const CoinCredits& credits, int bought = 0);
// A purchase of this device, whose coins are in the balance from now on; to be written with them.
void noteOwnPurchase(const std::string& orderId, int coins);
// The receipt of the grant that this device's save is taking, kept until a balance holds it: a game stopped after that
// save and before the payment finds it among the row's credits, and records that payment as one made at once. None
// (an empty receipt) once a save is known to have taken nothing.
void noteGrantUnderWay(const std::string& receipt);
std::string grantUnderWay();
// The rows of this device's purchases that the account's purchase log has not taken yet, each under its buyer's id,
// whoever holds the device now: an account switch leaves them here, so that each reaches its buyer's log once, and
// until then its coins count among what that buyer's balance includes (`unlogged`).
std::vector<Item> purchasesToLog();
// A purchase's row, noted with its coins in the write that grants them; one without a buyer's id is the player's who
// holds the device when it is logged.
void notePurchaseToLog(Item row);
// The log holds the row now.
void purchaseLogged(const Item& row);
// The coins of `uniqueId`'s purchases that the log has not taken yet, by order id.
CoinCredits unlogged(std::string_view uniqueId);

// For an account switch: none of what this player's balance includes, nor their purchases and grant under way, passes
// with `preferences` to the other account, whose next merge takes its own balance with what it includes. The purchases
// on their way to the log stay on the device, named as the player's of `uniqueId`.
void forget(std::string_view uniqueId, std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences);

}  // namespace puffmere::coin_credits
