// The boosters that a player can take into a level: their locks, prices and stock, and the picking and buying of them.
#pragma once

#include <array>
#include <vector>

#include "board/powers/booster_choice.h"
#include "core/boosters.h"

namespace puffmere {

void unlockBoostersByProgress();

// Against a boss the dart takes the place of the party, from the second boss level on.
bool isBoosterOffered(GameRewardType booster, int level, bool isBossMode);

// In coins. One that the price list leaves out has the usual price.
int boosterPrice(GameRewardType booster);

class BoosterLoadout {
public:
    enum class Pick { Picked, Unpicked, Locked, ShortOfCoins };

    // Reads the saved stock; nothing is picked.
    BoosterLoadout();
    // Reads one booster anew, and forgets that it was picked.
    void refresh(GameRewardType booster);

    // Null for a locked booster.
    const powerDetails* row(GameRewardType booster) const;

    // One that is out of stock is bought and saved at once, and refunded if it is put back.
    Pick toggle(GameRewardType booster);
    // The reward of a video.
    GameRewardType drawFreeBooster(bool isBossMode) const;
    // Takes the picked boosters out of the saved stock.
    std::vector<GameRewardType> consume();

private:
    std::vector<powerDetails> PowerData;
};

// What the running trophy streak adds to the level about to be played.
struct TrophyBonus {
    int trophyNumber = 0;
    std::vector<GameRewardType> boosters;
};
std::optional<TrophyBonus> trophyBonus();

}  // namespace puffmere
