// The rockets that paint their line in one colour after a hit, and then turn a quarter.
#pragma once

#include "board/record.h"

namespace puffmere {

// 1 is up, and on from there clockwise.
inline constexpr int rocketDirections = 4;

void aimRocket(Piece& rocket, int direction);

class Rockets : public Record {
public:
    Routine fireAll();

    void beforeMove() override { objectDList.clear(); }

    CellList objectDList;  // hit, and waiting for the board to settle

private:
    Routine fire(BlockManager* cell);
};

inline Rockets& rockets() { return record<Rockets>(); }

}  // namespace puffmere
