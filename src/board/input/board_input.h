// The player's touches on the board.
#pragma once

#include "board/record.h"

namespace puffmere {

class BoardInput : public Record {
public:
    void CalculateMinimumSwipe();
    void ClearTappedObjects();
};

inline BoardInput& boardInput() { return record<BoardInput>(); }

}  // namespace puffmere
