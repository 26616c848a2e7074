// Real touches, with the frames that they take. Points are screen pixels from the top left.
#pragma once

#include "app/core/prelude.h"

namespace puffmere::driver {

void touch(Vec2 point);
void drag(Vec2 from, Vec2 to, float realSeconds);

// The middle of the object on the screen.
Vec2 centreOf(Object& object);
// Why a touch at its centre would not reach the object; empty if it would.
std::string obstacleTo(Object& object);
// Touches the active object of that name or path suffix. Throws if there is none that a touch would reach.
void tap(std::string_view nameOrPath);

}  // namespace puffmere::driver
