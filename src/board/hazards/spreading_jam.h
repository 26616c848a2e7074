// The jam that grows after every move that removed none.
#pragma once

#include "board/record.h"

namespace puffmere {

class SpreadingJam : public Record {
public:
    Routine InfectBlocks();

    void beforeMove() override { infectBlockWithSpreadJam = true; }

    bool infectBlockWithSpreadJam = true;
};

inline SpreadingJam& spreadingJam() { return record<SpreadingJam>(); }

}  // namespace puffmere
