// The numbers that float up from where points were earned.
#pragma once

#include "level/colour.h"
#include "prelude/prelude.h"

namespace puffmere {

// `Any` is the neutral colour.
void scoreAnim(int score, Vec2 worldPosition, Colour colour);

}  // namespace puffmere
