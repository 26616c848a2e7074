// What a tap does to a piece: a special fires, and a butterfly or a teddy takes its next colour.
#pragma once

#include "board/record.h"

namespace puffmere {

// Done at once unless the board has to settle, in which case it closes the input first.
Routine triggerThis(BlockManager* cell);

}  // namespace puffmere
