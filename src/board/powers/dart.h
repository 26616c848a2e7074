// Darts thrown at the boss, each of which takes a twenty-fifth of his full health.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// One dart from the toolbar's button, or else a booster's two. It costs no move, and gives the input back.
Routine DartHitPower(bool fromPower);

}  // namespace puffmere
