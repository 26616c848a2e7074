// Vectors, colours, rectangles and plane transforms. y points up and angles are degrees, counter-clockwise.
#pragma once

#include <cstdint>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <numbers>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;

inline constexpr float pi = std::numbers::pi_v<float>;
constexpr float radians(float degrees) { return degrees * pi / 180; }
constexpr float degrees(float radians) { return radians * 180 / pi; }

// The unit vector at that angle from the x axis, and back.
Vec2 direction(float degrees);
float angleOf(Vec2 direction);

struct Rgba {
    float r = 1, g = 1, b = 1, a = 1;

    static constexpr Rgba hex(std::uint32_t rgb, float alpha = 1) {
        return {float(rgb >> 16 & 255) / 255, float(rgb >> 8 & 255) / 255, float(rgb & 255) / 255, alpha};
    }
    constexpr Rgba withAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Rgba operator*(const Rgba& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Rgba&) const = default;
};

constexpr Rgba mix(const Rgba& from, const Rgba& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

struct Rect {
    Vec2 min{0};
    Vec2 max{0};

    static Rect around(Vec2 centre, Vec2 size) { return {centre - size / 2.f, centre + size / 2.f}; }
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) / 2.f; }
    bool empty() const { return max.x <= min.x || max.y <= min.y; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    Rect intersection(const Rect& o) const { return {glm::max(min, o.min), glm::min(max, o.max)}; }
    bool overlaps(const Rect& o) const { return !intersection(o).empty(); }
    bool operator==(const Rect&) const = default;
};

// An affine map of the plane, with a depth that only adds up.
struct Transform {
    Vec2 xAxis{1, 0};
    Vec2 yAxis{0, 1};
    Vec3 origin{0};

    Vec2 vector(Vec2 v) const { return xAxis * v.x + yAxis * v.y; }
    Vec2 point(Vec2 p) const { return Vec2(origin) + vector(p); }
    Vec3 point(Vec3 p) const { return {point(Vec2(p)), origin.z + p.z}; }
    Transform operator*(const Transform& inner) const {
        return {vector(inner.xAxis), vector(inner.yAxis), point(inner.origin)};
    }
    // The upright box around a transformed rectangle.
    Rect bounds(const Rect& rect) const;
    // Scaled to nothing, a transform has no inverse; all points then map to the origin.
    Transform inverse() const;
    float determinant() const { return xAxis.x * yAxis.y - xAxis.y * yAxis.x; }
    // The lengths of the two axes; a mirrored transform is taken as mirrored in x.
    Vec2 scale() const;
};

}  // namespace engine
