/*
 * Helpers that change or test an object together with what hangs below it or around it.
 */
#include "app/core/objects.h"

#include "engine/render/camera.h"
#include "engine/render/particles.h"

namespace puffmere {

void SetLayerRecursively(Target object, int layer) {
    object->layer = layer;
    // Goes down to the leaves; a child added later keeps its own layer.
    for (const auto& child : object->childList()) SetLayerRecursively(*child, layer);
}

void ResetRectTransform(Target object) {
    object->anchorMin = Vec2(0);
    object->anchorMax = Vec2(1);
    object->pivot = Vec2(0.5f);
    object->size = Vec2(0);
    object->position = Vec3(0);
    object->scale = Vec2(1);
}

void SetEmissionZeroRecursively(Target object) {
    for (const Ref<Particles>& particles : object->all<Particles>()) particles->stop();
}

bool IsVisibleFrom(const Graphic& graphic, const Camera& camera) {
    // Compares rectangles only, so a graphic covered by another still counts as visible.
    return graphic.object().worldTransform().bounds(graphic.bounds()).overlaps(camera.visibleRect());
}

}  // namespace puffmere
