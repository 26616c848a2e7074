// The numbers that float up from where points were earned.
#pragma once

#include "app/core/prelude.h"
#include "level/colour.h"

namespace puffmere {

// `Any` is the neutral colour.
void scoreAnim(int score, Vec2 worldPosition, Colour colour);

}  // namespace puffmere
