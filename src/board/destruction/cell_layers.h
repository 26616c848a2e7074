// Takes the top layer off a cell, with the points, the count and the show of that kind of layer.
#pragma once

#include "board/record.h"

namespace puffmere {

void wearLayer(BlockManager* cell);

}  // namespace puffmere
