// The monster that drains balloons until a match beside it drives it off.
#pragma once

#include "board/record.h"

namespace puffmere {

class Sucker : public Record {
public:
    // It settles on a balloon when it is due; if it is still there a move later, it drains others and leaves.
    void SuckingObjectProcess();
    // Gives the cell's balloon back.
    void destroySuckingObject(BlockManager* b);

    BlockManager* suckingObject = nullptr;
    int suckingObjectCount = 1;  // still to be driven off, the present one included
    CellList deadBalloons;       // their pieces have the sucker's kind, and stay where they are

private:
    void generateSuckingObject(BlockManager* cell);
    void SuckBalloonLife(int count);
};

inline Sucker& sucker() { return record<Sucker>(); }

}  // namespace puffmere
