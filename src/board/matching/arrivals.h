// The pieces that act at the start of a resolution step, because they have reached an exit or their counter is spent.
#pragma once

#include "board/record.h"

namespace puffmere {

// Ingredients, colour blasts, chargers, mines and gifts, in that order. Spent locks are handed to the side fill.
Routine letReadyPiecesAct(int specialCase);

}  // namespace puffmere
