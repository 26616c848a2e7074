// The star tournament's own show for a star earned in a level.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// A star flies from the level screen to that star of the bar.
struct StarTournament_Gameplay {
    static void play(Object& levelScreen, Object& gameplayStar);
};

}  // namespace puffmere
