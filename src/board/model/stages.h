// Looks that change as they take hits, or make way for others.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// Stages count the hits left: a descendant "stageK" shows at stage K, one named "pipK" at stage K and above.
void showStage(Object& look, int stage);
// The highest stage that a part of the look is named for: 0 for a look that does not change.
int highestStage(const Object& look);

// Destroys an object, which is at once out of sight and no longer found by its name.
void discard(Object& object);

}  // namespace puffmere
