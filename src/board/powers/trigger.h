// The trigger-all power, which is also the heart of a won level's finale.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// A stripe, wrapper, butterfly or plus is on the board.
bool isPowerFound();
// Fires them all, and those that this makes, until none is left. With `animation`, under a thunderstorm.
Routine TriggerAllPower(bool animation);

}  // namespace puffmere
