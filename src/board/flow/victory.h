// The two seconds of triumph at the very end of a won level.
#pragma once

#include "app/core/prelude.h"

namespace puffmere {

Routine VictoryAnim();

}  // namespace puffmere
