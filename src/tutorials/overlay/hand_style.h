// How a tutorial's hand comes into the picture.
#pragma once

namespace puffmere {

struct HandStyle {
    float delay = 0;         // it stays out of sight that long
    bool fromAbove = false;  // so that it does not hide what lies below its spot
    bool fromLeft = false;   // the mirrored hand, for a spot whose right side must stay in sight
    bool bobs = false;       // it stands below its spot and rises and falls there, rather than tapping it
};

}  // namespace puffmere
