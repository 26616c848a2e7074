/*
 * Carries a spot's rectangle from its object's space to the screen, and from there back into the
 * viewer's space.
 */
#include "tutorials/overlay/spot.h"

#include "engine/render/camera.h"

namespace puffmere {
namespace {

Transform toScreen(Object& object) { return viewOf(object).toScreen() * object.worldTransform(); }

}  // namespace

Rect Spot::seenBy(Object& viewer) const {
    // Without a size, `offset` goes unused too.
    const Rect own = size == Vec2(0) ? object->rect() : Rect::around(offset, size);
    return (toScreen(viewer).inverse() * toScreen(*object)).bounds(own);
}

}  // namespace puffmere
