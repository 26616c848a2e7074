// The two seconds of triumph at the very end of a won level.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

Routine VictoryAnim();
// Asks for the letters of its word at every size that it grows through, ahead of the level's end.
void makeVictoryLetters();

}  // namespace puffmere
