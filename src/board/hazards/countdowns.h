// The timer bombs and counter objects that tick with every move.
#pragma once

#include "board/record.h"

namespace puffmere {

class Countdowns : public Record {
public:
    // A bomb that reaches 0 ends the level. After a rescue it stays at 0, and does no more harm.
    void CheckForBomb();
    // A counter object that reaches 0 blows up and leaves a surprise; the board has settled when this ends.
    Routine checkForTNT();

private:
    Routine BlastCounter(Ref<Piece> counter);
};

inline Countdowns& countdowns() { return record<Countdowns>(); }

}  // namespace puffmere
