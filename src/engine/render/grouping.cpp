/*
 * Registers the grouping components, narrows the clip handed down the tree and traces the outline
 * of a mask's hole.
 */
#include "engine/render/grouping.h"

namespace engine {

REGISTER_COMPONENT(DrawOrder);
REGISTER_COMPONENT(Clipper);
REGISTER_COMPONENT(Masked);
REGISTER_COMPONENT(Mask);
REGISTER_COMPONENT(Still);

void Clipper::passDown(Inherited& inherited) const {
    // An upright box in the world, even around a turned object; nested clips can only shrink it.
    const Rect own = inherited.world.bounds(object().rect());
    inherited.clip = inherited.clip ? inherited.clip->intersection(own) : own;
}

void Mask::configure(const Markup& markup) {
    markup.read("group", group);
    markup.read("offset", offset);
    markup.read("radius", radius);
    markup.read("softness", softness);
}

std::vector<Vec2> Mask::outline() const {
    constexpr int segmentsPerCorner = 8;
    const Rect area = object().rect();
    const Vec2 half = area.size() / 2.f;
    // An area of 100 by 20 with radius 30 rounds by 10, so that neighbouring arcs never overlap.
    const float rounding = std::min({radius, half.x, half.y});
    // Square corners give one point each, four in all; rounded ones nine each, 36 in all.
    const int segments = rounding > 0 ? segmentsPerCorner : 0;
    std::vector<Vec2> points;
    float angle = 0;
    for (const Vec2 corner : {Vec2(1, 1), Vec2(-1, 1), Vec2(-1, -1), Vec2(1, -1)}) {
        const Vec2 centre = area.centre() + offset + corner * (half - rounding);
        for (int i = 0; i <= segments; ++i) {
            points.push_back(centre + rounding * direction(angle + 90.f * i / segmentsPerCorner));
        }
        angle += 90;
    }
    return points;
}

}  // namespace engine
