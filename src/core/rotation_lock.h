// What the shell asks of the screen's turning. The orientation detector, which lies above it with the layout, fills
// these in; until it does, the screen turns freely and the back key asks to quit.
#pragma once

namespace puffmere {

struct RotationLock {
    // The touch gate holds the screen still while it is closed: a soft lock, and an unlock that leaves a hard lock.
    static inline void (*lock)() = [] {};
    static inline void (*unlock)() = [] {};
    // The detector's DoAllowLandscapeOrientation: the back key on the main screen asks to quit only while it is set.
    static inline bool (*landscapeAllowed)() = [] { return true; };
};

}  // namespace puffmere
