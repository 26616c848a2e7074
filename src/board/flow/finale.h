// The bonus sequence of a won level.
#pragma once

#include "board/record.h"

namespace puffmere {

class Finale : public Record {
public:
    Routine LevelFinale();
};

inline Finale& finale() { return record<Finale>(); }

}  // namespace puffmere
