// Giving a level up, and carrying on with it.
#pragma once

namespace puffmere {

// Undoes all that the pause popup did to the level, leaving the gate closed for that many seconds.
void resumeLevel(float lock);

}  // namespace puffmere
