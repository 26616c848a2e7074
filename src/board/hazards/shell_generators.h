// The clams that throw shells after a move.
#pragma once

#include "board/record.h"

namespace puffmere {

// PENDING(hazards)
class ShellGenerators : public Record {
public:
    Routine takeTurn() { co_return; }
};

inline ShellGenerators& shellGenerators() { return record<ShellGenerators>(); }

}  // namespace puffmere
