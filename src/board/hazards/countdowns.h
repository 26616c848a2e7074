// The timer bombs and counter objects that tick with every move.
#pragma once

#include "board/record.h"

namespace puffmere {

class Countdowns : public Record {
public:
    void CheckForBomb();
    Routine checkForTNT();
};

inline Countdowns& countdowns() { return record<Countdowns>(); }

}  // namespace puffmere
