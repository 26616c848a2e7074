// The cells at which each toolbar power can be aimed.
#pragma once

#include "core/powers.h"

namespace puffmere {

struct BlockManager;

bool acceptsTarget(GameRewardType power, const BlockManager& cell);
// Whether the cell's piece wobbles while the power is selected. The hammer also takes covers, which do not show it.
bool marksAsTarget(GameRewardType power, const BlockManager& cell);

}  // namespace puffmere
