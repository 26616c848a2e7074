// What several scripts do between their steps.
#pragma once

#include "tutorials/runner/script.h"

namespace puffmere {

// These cells alone stay lit while the move plays. The step before must keep its spotlight.
void keepLit(Tutorial& tutorial, const std::vector<CellPos>& cells);
// The same, and for a moment after the move; then the dimmer goes.
Routine watchCells(Ref<Tutorial> tutorial, std::vector<CellPos> cells);

// Waits for what the taught move brings about. A player who made another move plays on until it happens.
Routine awaitEffect(Ref<Tutorial> tutorial, std::function<bool()> happened);

}  // namespace puffmere
