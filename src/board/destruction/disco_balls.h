// The mirror balls that fly into the dragon bar, each of which fills it by a step.
#pragma once

#include "board/record.h"

namespace puffmere {

void CollectDiscoBallAnim(BlockManager* b);
// Seven at once, from the middle of the screen.
Routine StartDiscoBallAnimation();

}  // namespace puffmere
