// The shift of conveyor rows and columns. When a line is due is for the timer and the end of the move to say.
#pragma once

#include "board/record.h"
#include "level/settings/conveyor_settings.h"

namespace puffmere {

class Conveyors : public Record {
public:
    // The level's rows, or columns, whose interval divides the count of moves or seconds.
    std::vector<ConveyorSetup> dueAt(Axis axis, int count) const;

    // Shifts rows, or columns, by one place and waits until the board has settled. It leaves the input closed.
    Routine Swipe(std::vector<ConveyorSetup> lines);
};

inline Conveyors& conveyors() { return record<Conveyors>(); }

// One puff of air into a conveyor's cell, from either side.
void machineParticle(const BlockManager* cell, Axis axis);

}  // namespace puffmere
