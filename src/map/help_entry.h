// The map's help button opens the help viewer, which lies above the map and enters its opener here.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

struct MapHelp {
    // Opens the viewer and gives the event that it raises when it goes; null while it is open already.
    static inline Event<>* (*open)() = nullptr;
};

}  // namespace puffmere
