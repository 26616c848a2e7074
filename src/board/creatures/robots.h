// The robots that walk across the board and escape in saucers.
#pragma once

#include "board/record.h"

namespace puffmere {

class Robots : public Record {
public:
    Routine checkForMovingObject();
    Routine MoveMovingObject();
};

inline Robots& robots() { return record<Robots>(); }

}  // namespace puffmere
