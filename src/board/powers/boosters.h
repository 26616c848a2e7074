// The boosters and trophy rewards that take effect when a level starts.
#pragma once

#include "board/record.h"

namespace puffmere {

class Boosters : public Record {
public:
    Routine callUsedTrophyPowers();
    Routine callUsedBoostPowers();
};

inline Boosters& boosters() { return record<Boosters>(); }

}  // namespace puffmere
