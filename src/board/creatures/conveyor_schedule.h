// Decides after each move which conveyors shift, and counts their lights down.
#pragma once

#include "board/record.h"

namespace puffmere {

// PENDING(creatures)
class ConveyorSchedule : public Record {
public:
    Routine takeTurn() { co_return; }
};

inline ConveyorSchedule& conveyorSchedule() { return record<ConveyorSchedule>(); }

}  // namespace puffmere
