// Fires every special on the board.
#pragma once

#include "board/record.h"

namespace puffmere {

inline bool isPowerFound() { return false; }                       // PENDING(powers)
inline Routine TriggerAllPower(bool /*animation*/) { co_return; }  // PENDING(powers)

}  // namespace puffmere
