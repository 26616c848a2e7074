#include "app/core/wallet.h"

#include "save/game_data_manager.h"

namespace puffmere {

Wallet& wallet() {
    static Wallet instance;
    return instance;
}

void Wallet::setCoins(int balance) {
    PlayerState::Coins = balance;
    UpdateGameCurrencyFromConstans();
}

void Wallet::UpdateGameCurrencyFromConstans() {
    gameData().game.setGameDataField(GameField::Coin, coins());
    OnCurrencyUpdated.raise(coins());
}

}  // namespace puffmere
