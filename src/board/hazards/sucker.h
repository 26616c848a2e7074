// The monster that drains balloons until a match beside it drives it off.
#pragma once

#include "board/record.h"

namespace puffmere {

// PENDING(hazards)
class Sucker : public Record {
public:
    void SuckingObjectProcess() {}
    void destroySuckingObject(BlockManager* b);

    BlockManager* suckingObject = nullptr;
    int suckingObjectCount = 1;  // still to come, the present one included
    CellList deadBalloons;
};

inline Sucker& sucker() { return record<Sucker>(); }

}  // namespace puffmere
