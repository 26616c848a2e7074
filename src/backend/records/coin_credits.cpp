/*
 * Keeps coin credits and purchase rows as text in the device's preferences, parsed afresh by each
 * reader and written back whole by each change. Whether the credits key exists decides where a new
 * purchase is noted: among the credits, or in a separate list until hold() first writes them. The
 * rows bound for the purchase log form a queue: notePurchaseToLog() appends, purchaseLogged()
 * removes, and unlogged() turns one buyer's remaining rows into credits.
 */
#include "backend/records/coin_credits.h"

#include <nlohmann/json.hpp>

#include "core/preference_keys.h"
#include "core/wallet.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "prelude/parse.h"

namespace puffmere::coin_credits {
namespace {

// "ID=COINS" joined by "|": order ids and receipts hold neither sign.
const engine::StringPref creditsKey{"CoinCredits"};
// This device's own purchases, in the same form, while it keeps no credits yet: its balance has their coins, and the
// credits that it comes to keep take them in.
const engine::StringPref ownKey{"OwnPurchasesUncredited"};
const engine::StringPref grantKey{"GrantUnderWay"};
// The purchases on their way to the log: their rows, as the services' JSON form of a list.
const engine::StringPref toLogKey{"PurchasesToLog"};

std::string text(const CoinCredits& credits) {
    std::string joined;
    for (const auto& [id, coins] : credits) joined += fmt::format("{}{}={}", joined.empty() ? "" : "|", id, coins);
    return joined;
}

CoinCredits parsed(const std::string& joined) {
    CoinCredits credits;
    for (const std::string& entry : split(joined, '|')) {
        // The last sign splits the entry, so "A=B=50" gives the id "A=B" with 50 coins. An entry
        // without a sign or without an id is skipped, and of two entries under one id the first
        // counts.
        const auto equals = entry.rfind('=');
        if (equals == std::string::npos || equals == 0) continue;
        credits.emplace(entry.substr(0, equals), TryParseInt(entry.substr(equals + 1)));
    }
    return credits;
}

std::vector<Item> rowsIn(const std::string& text) {
    std::vector<Item> rows;
    if (text.empty()) return rows;
    // With exceptions off, text that is not JSON gives a discarded value, which is no array and so
    // takes the branch below.
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    if (!list.is_array()) {
        engine::logWarning("the purchases on their way to the log cannot be read, and are left out");
        return rows;
    }
    for (const nlohmann::json& entry : list)
        if (auto row = itemFromJson(entry)) rows.push_back(std::move(*row));
    return rows;
}

std::string textOf(const std::vector<Item>& rows) {
    nlohmann::json list = nlohmann::json::array();
    for (const Item& row : rows) list.push_back(toJson(row));
    return list.dump();
}

void keepToLog(const std::vector<Item>& rows) {
    if (rows.empty())
        toLogKey.erase();
    else
        toLogKey.set(textOf(rows));
    engine::preferences().save();
}

std::string textAttribute(const Item& row, const char* name) {
    const auto found = row.find(name);
    return found != row.end() && found->second.is(AttributeValue::Type::String) ? found->second.text() : std::string();
}

}  // namespace

std::optional<CoinCredits> held() {
    if (!creditsKey.exists()) return std::nullopt;
    return parsed(creditsKey.get());
}

CoinCredits ownUncredited() { return parsed(ownKey.get()); }

void hold(int balance, const CoinCredits& credits, int bought) {
    // Declared first, so that it is still open when the preferences are saved and the wallet is
    // changed further down.
    engine::FileBatch together;
    creditsKey.set(text(credits));
    engine::preferences().erase(std::string(ownKey.key()));
    // The note goes only once the credits hold its receipt; until then it stays for
    // grantUnderWay().
    if (credits.contains(grantKey.get())) engine::preferences().erase(std::string(grantKey.key()));
    if (bought > 0) prefs::PurcahseedCoinStatus.add(bought);
    engine::preferences().save();
    if (balance != wallet().coins()) wallet().setCoins(balance);
}

void noteOwnPurchase(const std::string& orderId, int coins) {
    if (orderId.empty() || orderId == "NA" || coins <= 0) return;
    // A device that keeps none yet takes every logged purchase as its own at its next merge, and its first credits
    // take in those of its own that the log may not hold yet.
    const bool keeps = creditsKey.exists();
    CoinCredits credits = keeps ? parsed(creditsKey.get()) : ownUncredited();
    // An order noted twice counts once: emplace leaves the coins already under that id.
    credits.emplace(orderId, coins);
    (keeps ? creditsKey : ownKey).set(text(credits));
}

void noteGrantUnderWay(const std::string& receipt) {
    if (receipt.empty())
        engine::preferences().erase(std::string(grantKey.key()));
    else
        grantKey.set(receipt);
    engine::preferences().save();
}

std::string grantUnderWay() { return grantKey.get(); }

std::vector<Item> purchasesToLog() { return rowsIn(toLogKey.get()); }

void notePurchaseToLog(Item row) {
    std::vector<Item> rows = purchasesToLog();
    rows.push_back(std::move(row));
    keepToLog(rows);
}

void purchaseLogged(const Item& row) {
    std::vector<Item> rows = purchasesToLog();
    // The whole row is compared, so it must be passed exactly as it was noted; of several equal
    // rows, one goes per call.
    const auto logged = std::ranges::find(rows, row);
    if (logged == rows.end()) return;
    rows.erase(logged);
    keepToLog(rows);
}

CoinCredits unlogged(std::string_view uniqueId) {
    CoinCredits credits;
    // Without this, an empty id would match the rows that name no buyer, for which textAttribute()
    // gives an empty text too.
    if (uniqueId.empty()) return credits;
    for (const Item& row : purchasesToLog()) {
        const std::string buyer = textAttribute(row, "Unique_Id"), orderId = textAttribute(row, "OrderId");
        const int coins = TryParseInt(textAttribute(row, "PurchasedCoins"));
        if (buyer == uniqueId && !orderId.empty() && orderId != "NA" && coins > 0) credits.emplace(orderId, coins);
    }
    return credits;
}

// The rows are read from the device's own store, but the changes go only into `preferences`.
void forget(std::string_view uniqueId,
            std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences) {
    for (const engine::StringPref* key : {&creditsKey, &ownKey, &grantKey}) preferences.erase(key->key());
    std::vector<Item> rows = purchasesToLog();
    if (uniqueId.empty() || rows.empty()) return;
    // A row that already names a buyer keeps that name, so a purchase left by an earlier player is
    // not handed to this one.
    for (Item& row : rows)
        if (textAttribute(row, "Unique_Id").empty()) row.insert_or_assign("Unique_Id", std::string(uniqueId));
    preferences.insert_or_assign(std::string(toLogKey.key()), textOf(rows));
}

}  // namespace puffmere::coin_credits
