// The boosters and trophy rewards that take effect when a level starts.
#pragma once

#include "board/record.h"
#include "core/powers.h"

namespace puffmere {

class Boosters : public Record {
public:
    // Each acts once in a level, the trophy first. On a board with too few plain balloons they leave their flag set,
    // and are called again after the next move.
    Routine callUsedTrophyPowers();
    Routine callUsedBoostPowers();
    // The player has brought something that has not acted yet, or is acting.
    bool anyPending() const;

    bool shouldCallTrophyPowers = true;
    bool shouldCallBoostPowers = true;

    // What the player's choice has brought to the board so far: the boosters in the order they acted, and the
    // video's.
    std::vector<GameRewardType> appliedBoosters;
    std::optional<GameRewardType> appliedFreeBooster;

private:
    Routine applyChosenBoosters();
    Routine StartFreePowerAnimation(GameRewardType FreePower);
    // With `fromGift`, what the booster makes is seen to fly in.
    Routine apply(GameRewardType booster, bool fromGift);
    Routine generateBoostPower(GameRewardType booster, bool fromGift);
    CellList plainBalloons() const;

    CellList reserved_;  // their specials are on the way
    bool applying_ = false;
};

inline Boosters& boosters() { return record<Boosters>(); }

}  // namespace puffmere
