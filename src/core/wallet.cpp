#include "core/wallet.h"

#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/arithmetic.h"
#include "engine/storage/safe_file.h"

namespace puffmere {

Wallet& wallet() {
    static PerRun<Wallet> instance;
    return *instance;
}

void Wallet::setCoins(int balance) {
    profile().Coins = balance;
    UpdateGameCurrencyFromConstans();
}

void Wallet::add(int amount) { setCoins(std::max(saturatingAdd(coins(), amount), 0)); }

// The balance and what names its change (the coins' book hears of it) reach the disk in one write, so that a kill
// leaves both or neither.
void Wallet::give(int coins) {
    const engine::FileBatch together;
    add(coins);
    if (coins > 0) given.raise(coins);
}

bool Wallet::spend(int price) {
    if (coins() < price) return false;
    const engine::FileBatch together;
    add(-price);
    prefs::SpentCoinStatus.add(price);
    spent.raise(price);
    return true;
}

void Wallet::trade(int amount) {
    const engine::FileBatch together;
    const int before = coins();
    add(amount);
    if (const int moved = coins() - before; moved != 0) traded.raise(moved);
}

void Wallet::UpdateGameCurrencyFromConstans() { OnCurrencyUpdated.raise(coins()); }

}  // namespace puffmere
