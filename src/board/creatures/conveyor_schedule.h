// Decides after each move which conveyors shift, and counts their lights down.
#pragma once

#include "board/record.h"
#include "level/cell_pos.h"

namespace puffmere {

class ConveyorSchedule : public Record {
public:
    // The rows, then the columns.
    Routine takeTurn();

private:
    Routine takeTurn(Axis axis);
    void countDown(std::size_t conveyor, int movesLeft);
    static Routine lightBlinkAnim(Ref<Object> lighting);
    // Puffs of air warn of a line that shifts after the next move.
    static Routine airBlow(Axis axis, int line);
};

inline ConveyorSchedule& conveyorSchedule() { return record<ConveyorSchedule>(); }

}  // namespace puffmere
