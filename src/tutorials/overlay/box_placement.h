// Finds the place for a help box and its buttons, so that no script has to know the shape of the screen.
#pragma once

#include <span>

#include "prelude/prelude.h"

namespace puffmere {

// The box lies within the screen, covers none of `keepClear`, and is as large and as near to `wanted` as that allows.
// Where even half its size finds no such place, it stands in the middle.
Rect placeBox(Vec2 size, const Rect& screen, std::span<const Rect> keepClear, Vec2 wanted);

// The same for a button, which shrinks only a little and may stand closer to its neighbours; none where even that
// finds no room.
std::optional<Rect> placeButton(Vec2 size, const Rect& screen, std::span<const Rect> keepClear, Vec2 wanted);

}  // namespace puffmere
