// A part of the screen that a tutorial lights or points at.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// It follows its object, whichever camera draws that.
struct Spot {
    Ref<Object> object;
    Vec2 size{0};  // in the object's units, around its origin; without one, the object's own rectangle
    Vec2 offset{0};

    // Where it appears, in the space of `viewer`.
    Rect seenBy(Object& viewer) const;
};

}  // namespace puffmere
