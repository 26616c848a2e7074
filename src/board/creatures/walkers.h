// The frogs and balloon eaters, which eat their way across the board.
#pragma once

#include "board/record.h"

namespace puffmere {

class Walkers : public Record {
public:
    Routine MoveRock();
    Routine MoveMonster();
};

inline Walkers& walkers() { return record<Walkers>(); }

}  // namespace puffmere
