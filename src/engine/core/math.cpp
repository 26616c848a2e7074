/*
 * Converts between angles and vectors, and derives boxes, scales and inverses from a transform's
 * two axes.
 */
#include "engine/core/math.h"

#include <cmath>

namespace engine {

Vec2 direction(float degrees) { return {std::cos(radians(degrees)), std::sin(radians(degrees))}; }

float angleOf(Vec2 direction) { return degrees(std::atan2(direction.y, direction.x)); }

Rect Transform::bounds(const Rect& rect) const {
    const Vec2 size = rect.size();
    // Each axis adds its absolute extent: a quarter turn takes size (4, 2) to (0, 4) + (2, 0) =
    // (2, 4).
    return Rect::around(point(rect.centre()), glm::abs(xAxis * size.x) + glm::abs(yAxis * size.y));
}

Vec2 Transform::scale() const {
    const float mirror = determinant() < 0 ? -1.f : 1.f;
    return {mirror * glm::length(xAxis), glm::length(yAxis)};
}

Transform Transform::inverse() const {
    const float d = determinant();
    if (d == 0) return {Vec2(0), Vec2(0), Vec3(0, 0, -origin.z)};
    Transform inverse{Vec2(yAxis.y, -xAxis.y) / d, Vec2(-yAxis.x, xAxis.x) / d};
    // Needs the inverted axes set above, so that the old origin maps back to zero.
    inverse.origin = {-inverse.vector(Vec2(origin)), -origin.z};
    return inverse;
}

}  // namespace engine
