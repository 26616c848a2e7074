// The boosters and trophy rewards that take effect when a level starts.
#pragma once

#include "board/record.h"

namespace puffmere {

class Boosters : public Record {
public:
    Routine callUsedTrophyPowers();
    Routine callUsedBoostPowers();
    bool anyPending() const { return false; }  // PENDING(powers)

    bool shouldCallTrophyPowers = false;  // PENDING(powers)
    bool shouldCallBoostPowers = false;   // PENDING(powers)
};

inline Boosters& boosters() { return record<Boosters>(); }

}  // namespace puffmere
