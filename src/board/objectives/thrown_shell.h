// A shell on its way from a generator to the balloon whose place it takes.
#pragma once

#include "board/record.h"

namespace puffmere {

// Takes over the object. It waits half a second, and flies for a second; the piece then becomes a shell, if it is
// still on the board.
void throwShell(Object& shell, Ref<Piece> TragetObject, bool isSingleLayer);

}  // namespace puffmere
