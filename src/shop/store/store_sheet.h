// What the player sees of the stand-in store: a sheet that asks whether to go ahead, and says that it costs nothing.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// Shows the sheet whenever the stand-in asks, for as long as the owner lives.
void presentLocalStore(Component& owner);

}  // namespace puffmere
