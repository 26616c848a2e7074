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

std::string text(const CoinCredits& credits) {
    std::string joined;
    for (const auto& [id, coins] : credits) joined += fmt::format("{}{}={}", joined.empty() ? "" : "|", id, coins);
    return joined;
}

}  // namespace

std::optional<CoinCredits> held() {
    if (!creditsKey.exists()) return std::nullopt;
    CoinCredits credits;
    for (const std::string& entry : split(creditsKey.get(), '|')) {
        const auto equals = entry.rfind('=');
        if (equals == std::string::npos || equals == 0) continue;
        credits.emplace(entry.substr(0, equals), TryParseInt(entry.substr(equals + 1)));
    }
    return credits;
}

void hold(int balance, const CoinCredits& credits, int bought) {
    engine::FileBatch together;
    creditsKey.set(text(credits));
    if (bought > 0) prefs::PurcahseedCoinStatus.add(bought);
    engine::preferences().save();
    if (balance != wallet().coins()) wallet().setCoins(balance);
}

void noteOwnPurchase(const std::string& orderId, int coins) {
    // A device that keeps none yet takes every logged purchase as its own at its next merge.
    auto credits = held();
    if (!credits || orderId.empty() || orderId == "NA" || coins <= 0) return;
    credits->emplace(orderId, coins);
    creditsKey.set(text(*credits));
}

void forget() { engine::preferences().erase(std::string(creditsKey.key())); }

}  // namespace puffmere::coin_credits
