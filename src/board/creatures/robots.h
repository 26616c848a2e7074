// The robots that walk across the board and escape in saucers.
#pragma once

#include "board/record.h"

namespace puffmere {

class Robots : public Record {
public:
    Routine checkForMovingObject();
    Routine MoveMovingObject();
    // From the top edge, then from the bottom. The end of the move settles their cells.
    Routine letRobotsArrive() { co_return; }  // PENDING(creatures)
};

inline Robots& robots() { return record<Robots>(); }

}  // namespace puffmere
