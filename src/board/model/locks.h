// Locks whose counters have run out burst once the board has settled.
#pragma once

#include "board/record.h"

namespace puffmere {

class Locks : public Record {
public:
    Routine blastAll();

    PieceList locksReadyToBlast;
};

inline Locks& locks() { return record<Locks>(); }

}  // namespace puffmere
