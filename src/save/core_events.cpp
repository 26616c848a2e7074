// What the application's core, below the saved progress, tells it: the coins and what they paid for, and a review.
#include "core/messages.h"
#include "core/wallet.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace {

const BeginsEveryRun keepsTheCore{[] {
    wallet().OnCurrencyUpdated.subscribe(thisRun(),
                                         [](int coins) { gameData().game.setGameDataField(GameField::Coin, coins); });
    wallet().spent.subscribe(thisRun(), [](int price) { gameData().statistics.UpdateTotalSpentCoinsInLevel(price); });
    reviewPageOpened.subscribe(thisRun(), [] { gameData().game.setGameDataField(GameField::RateUsDone, 1); });
}};

}  // namespace
}  // namespace puffmere
