// Real touches, with the frames that they take. Points are screen pixels from the top left.
#pragma once

#include "prelude/prelude.h"

namespace puffmere::driver {

void touch(Vec2 point);
void drag(Vec2 from, Vec2 to, float realSeconds);

// The middle of the object on the screen.
Vec2 centreOf(Object& object);
// Why a touch at its centre would not reach the object, or it would not act on one; empty if it would.
std::string obstacleTo(Object& object);
// The path of the widget that takes a touch at that point, if one does.
std::string widgetAt(Vec2 point);
// Touches the active object of that name or path suffix. A screen that is still coming takes no touches, so this waits
// a moment for one that would reach it. Throws if there is none by then.
void tap(std::string_view nameOrPath);

}  // namespace puffmere::driver
