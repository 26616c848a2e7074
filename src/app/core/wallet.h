// The storing and announcing of the coin balance, which is PlayerState::Coins.
#pragma once

#include "app/core/player_state.h"
#include "app/core/prelude.h"

namespace puffmere {

class Wallet {
public:
    // With the new balance.
    Event<int> OnCurrencyUpdated;

    int coins() const { return PlayerState::Coins; }
    void setCoins(int balance);
    // Takes some away for a negative amount, down to none.
    void add(int amount);
    // Pays and keeps the books of it. False, with nothing taken, for a player who is short.
    [[nodiscard]] bool spend(int price);
    // For after PlayerState::Coins was changed directly.
    void UpdateGameCurrencyFromConstans();
};

Wallet& wallet();

}  // namespace puffmere
