// What of a sprite's picture can show and what hides all behind it, so that the game fills no pixel for nothing.
#pragma once

#include <string>

#include "pack/bitmap.h"

namespace pack {

// Both are in texture pixels from the picture's top left, as the atlas index gives them, and count bilinear
// filtering in: a point outside the outline samples only clear pixels, a point inside the opaque box only opaque ones.
struct Coverage {
    std::string outline;  // "x y x y ...", a convex polygon; empty when it would hardly be smaller than the picture
    // Convex polygons, "x y x y ...|x y ...", fanned out from the middle, outside which the picture is clear: for
    // pictures such as rays, which leave much of their outline clear; empty when they would save little more.
    std::string pieces;
    std::string opaque;  // "left top right bottom"; empty when too small to be worth a cut
};

Coverage coverageOf(const Bitmap& picture);

}  // namespace pack
