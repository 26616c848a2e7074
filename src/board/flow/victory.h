// The two seconds of triumph at the very end of a won level.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

Routine VictoryAnim();

}  // namespace puffmere
