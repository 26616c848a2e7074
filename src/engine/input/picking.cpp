/*
 * Finds the objects under a world point by testing the box of each collider in a shared list,
 * which colliders join when enabled and leave when disabled. The hits are sorted by z, lowest
 * first, and returned as Refs.
 */
#include "engine/input/picking.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<Ref<Collider>> liveColliders;

}  // namespace

REGISTER_COMPONENT(Collider);

void Collider::configure(const Markup& markup) {
    markup.read("box", box);
    markup.read("offset", offset);
}

void Collider::onEnable() { liveColliders.emplace_back(this); }
void Collider::onDisable() { std::erase(liveColliders, Ref(this)); }

Rect Collider::worldBox() const {
    // A box of zero stands for the object's own rectangle, and `offset` is then ignored.
    return box == Vec2(0) ? object().worldRect() : object().worldTransform().bounds(Rect::around(offset, box));
}

std::vector<Ref<Object>> pickAll(Vec2 worldPoint, std::uint32_t layerMask) {
    struct Hit {
        std::pair<float, float> remoteness;
        Object* object;
    };
    std::vector<Hit> hits;
    for (const auto& collider : liveColliders) {
        Object& object = collider->object();
        const Rect box = collider->worldBox();
        // The shift binds before the &, so the layer is a bit number: layer 3 passes a mask of 8
        // but not one of 7.
        if (layerMask >> object.effectiveLayer() & 1 && box.contains(worldPoint))
            hits.push_back({{object.worldPosition().z, glm::distance(box.centre(), worldPoint)}, &object});
    }
    // The pair compares z first and the distance to the box's centre only on a tie: (1, 9) comes
    // before (2, 0). Full ties keep the order in which the colliders were enabled.
    std::ranges::stable_sort(hits, {}, &Hit::remoteness);

    std::vector<Ref<Object>> objects;
    objects.reserve(hits.size());
    for (const Hit& hit : hits) objects.emplace_back(hit.object);
    return objects;
}

Ref<Object> pick(Vec2 worldPoint, std::uint32_t layerMask) {
    const auto objects = pickAll(worldPoint, layerMask);
    return objects.empty() ? Ref<Object>() : objects.front();
}

}  // namespace engine
