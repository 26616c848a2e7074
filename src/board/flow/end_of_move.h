// Closes every action of the player: the count, the creatures' and hazards' turns, the hand-back.
#pragma once

#include "board/record.h"

namespace puffmere {

class EndOfMove : public Record {
public:
    Routine afterMove(bool countMove, bool affected);
};

inline EndOfMove& endOfMove() { return record<EndOfMove>(); }

}  // namespace puffmere
