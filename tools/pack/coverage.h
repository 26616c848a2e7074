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
    // For a square picture drawn as a disc or a ring, such as a glow that fades outwards: "level outer inner ..." for
    // each level of alpha (of 255) from 0 up, the radii as shares of half the width between which lie all the points
    // at which filtering gives more than that level. A faint particle need fill only the ring of the level that its
    // own alpha makes invisible. Empty where no level leaves out a good part of the disc.
    std::string fades;
    // The largest change of a premultiplied channel between neighbouring pixels, where it is gentle enough for the
    // picture to be drawn at a lower resolution when shown large; empty otherwise.
    std::string steepest;
};

Coverage coverageOf(const Bitmap& picture);

}  // namespace pack
