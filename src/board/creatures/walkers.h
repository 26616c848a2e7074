// The frogs and balloon eaters, which eat their way across the board, one cell at a time in any of eight directions.
#pragma once

#include "board/record.h"

namespace puffmere {

// Both turns leave the input closed.
class Walkers : public Record {
public:
    void setUp(const LevelDocument& document) override;

    // A frog walks straight on, and turns when it must.
    Routine MoveRock();
    // An eater heads for the nearest special balloon, or else for a disco ball or rock, or else walks like a frog.
    Routine MoveMonster();

    int rockInterval = 0;  // in moves; a frog that comes as a surprise switches it on
};

inline Walkers& walkers() { return record<Walkers>(); }

}  // namespace puffmere
