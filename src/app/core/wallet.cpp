/*
 * Every change to the balance made here ends in setCoins, which stores it in the profile and then
 * passes it to the saved game data and the event's listeners. spend goes through add, so a
 * purchase takes the same route.
 */
#include "app/core/wallet.h"

#include "app/core/preference_keys.h"
#include "app/core/profile.h"
#include "engine/core/arithmetic.h"
#include "save/game_data_manager.h"

namespace puffmere {

Wallet& wallet() {
    static PerRun<Wallet> instance;
    return *instance;
}

void Wallet::setCoins(int balance) {
    profile().Coins = balance;
    UpdateGameCurrencyFromConstans();
}

// The sum saturates before it is floored, so a huge gift cannot wrap round to a negative number.
// With 30 coins, add(-50) gives max(-20, 0) = 0.
void Wallet::add(int amount) { setCoins(std::max(saturatingAdd(coins(), amount), 0)); }

bool Wallet::spend(int price) {
    if (coins() < price) return false;
    add(-price);
    prefs::SpentCoinStatus.add(price);
    gameData().statistics.UpdateTotalSpentCoinsInLevel(price);
    return true;
}

void Wallet::UpdateGameCurrencyFromConstans() {
    gameData().game.setGameDataField(GameField::Coin, coins());
    OnCurrencyUpdated.raise(coins());
}

}  // namespace puffmere
