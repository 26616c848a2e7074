// The bolt with which a boss strikes a cell.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// It reaches out, crackles between the two for a little over half a second, and removes itself.
void throwLightning(Target from, Target to, const std::string& tint);

}  // namespace puffmere
