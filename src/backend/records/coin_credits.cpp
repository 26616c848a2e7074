#include "backend/records/coin_credits.h"

#include "core/preference_keys.h"
#include "core/wallet.h"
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

std::string text(const CoinCredits& credits) {
    std::string joined;
    for (const auto& [id, coins] : credits) joined += fmt::format("{}{}={}", joined.empty() ? "" : "|", id, coins);
    return joined;
}

CoinCredits parsed(const std::string& joined) {
    CoinCredits credits;
    for (const std::string& entry : split(joined, '|')) {
        const auto equals = entry.rfind('=');
        if (equals == std::string::npos || equals == 0) continue;
        credits.emplace(entry.substr(0, equals), TryParseInt(entry.substr(equals + 1)));
    }
    return credits;
}

}  // namespace

std::optional<CoinCredits> held() {
    if (!creditsKey.exists()) return std::nullopt;
    return parsed(creditsKey.get());
}

CoinCredits ownUncredited() { return parsed(ownKey.get()); }

void hold(int balance, const CoinCredits& credits, int bought) {
    engine::FileBatch together;
    creditsKey.set(text(credits));
    engine::preferences().erase(std::string(ownKey.key()));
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

void forget(std::map<std::string, engine::PreferenceStore::Value, std::less<>>& preferences) {
    for (const engine::StringPref* key : {&creditsKey, &ownKey, &grantKey}) preferences.erase(key->key());
}

}  // namespace puffmere::coin_credits
