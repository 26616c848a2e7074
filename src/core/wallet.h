// The storing and announcing of the coin balance, which is profile().Coins.
#pragma once

#include "core/profile.h"
#include "prelude/prelude.h"

namespace puffmere {

class Wallet {
public:
    // With the new balance.
    Event<int> OnCurrencyUpdated;
    // With the price, once it is paid.
    Event<int> spent;
    // With the coins, once the game has given them for nothing (a reward, a gift, a prize, those that come with no
    // more adverts).
    Event<int> given;
    // With the coins, once taken (below none) or handed back (above) for what counts neither as spent nor as given:
    // a booster chosen before a level and put back, a payment refunded.
    Event<int> traded;

    int coins() const { return profile().Coins; }
    void setCoins(int balance);
    // Takes some away for a negative amount, down to none. Nothing names the change: for coins that something else
    // names (a purchase by its order id), or that the coins' book itself moves.
    void add(int amount);
    // Coins that the game gives the player in play, or beside what a purchase brings; they count as given.
    void give(int coins);
    // Pays and keeps the books of it. False, with nothing taken, for a player who is short.
    [[nodiscard]] bool spend(int price);
    // Takes coins (a negative amount, down to none) or hands them back, neither spent nor given.
    void trade(int amount);
    // For after profile().Coins was changed directly.
    void UpdateGameCurrencyFromConstans();
};

Wallet& wallet();

}  // namespace puffmere
