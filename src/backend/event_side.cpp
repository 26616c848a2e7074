/*
 * Holds the single set of hooks, built on first use.
 */
#include "backend/event_side.h"

namespace puffmere {

EventSide& eventSide() {
    static EventSide side;
    return side;
}

}  // namespace puffmere
