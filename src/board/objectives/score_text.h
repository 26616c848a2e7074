// The numbers that float up from where points were earned.
#pragma once

#include "level/colour.h"
#include "prelude/prelude.h"

namespace puffmere {

// `Any` is the neutral colour.
void scoreAnim(int score, Vec2 worldPosition, Colour colour);
// Makes the digits, outlined and plain, at the size at which the numbers stand, so that the first numbers of a cascade
// find them made: a letter made at no size yet is made in the frame that first shows it, whatever that costs.
void makeScoreDigits();

}  // namespace puffmere
