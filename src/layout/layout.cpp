/*
 * Remembers the template's placement before listening for turns, runs or delays each layout, and
 * converts a rectangle between position with size and corner offsets.
 */
#include "layout/layout.h"

namespace puffmere {

void Layout::onCreate() {
    orientation();
    rememberDesign();
    listenWhileLive(OrientationDetector::OnOrientationChanged, [this](Orientation) { request(); });
}

void Layout::request() {
    if (delay <= 0) return layOut();
    // A new request restarts the wait, so several quick turns end in one layout.
    cancelCalls("layOut");
    after(delay, [this] { layOut(); }, "layOut");
}

Offsets offsetsOf(const Object& object) {
    const Vec2 min = Vec2(object.position) - object.size * object.pivot;
    return {min, min + object.size};
}

void setOffsets(Object& object, const Offsets& offsets) {
    object.size = offsets.max - offsets.min;
    object.setXY(offsets.min + object.size * object.pivot);
}

}  // namespace puffmere
