#include "engine/render/polygon.h"

#include <algorithm>

namespace engine {
namespace {

constexpr float tolerance = 1e-4f;

Corner between(const Corner& a, const Corner& b, float share) {
    return {glm::mix(a.position, b.position, share), glm::mix(a.texel, b.texel, share), mix(a.colour, b.colour, share)};
}

bool whollyOn(const Polygon& polygon, const HalfPlane& side) {
    return std::ranges::all_of(polygon, [&](const Corner& c) { return side.distance(c.position) >= -tolerance; });
}

float signedArea(const std::vector<Vec2>& outline) {
    float area = 0;
    for (std::size_t i = 2; i < outline.size(); ++i) {
        const Vec2 a = outline[i - 1] - outline[0], b = outline[i] - outline[0];
        area += a.x * b.y - a.y * b.x;
    }
    return area / 2;
}

// Removes from the polygon what lies off that side, and returns it.
Polygon cutOff(Polygon& polygon, const HalfPlane& side) {
    if (whollyOn(polygon, side)) return {};
    Polygon piece = polygon;
    keepSide(piece, side.opposite());
    keepSide(polygon, side);
    return piece;
}

}  // namespace

HalfPlane HalfPlane::leftOf(Vec2 from, Vec2 to) {
    const Vec2 along = glm::normalize(to - from);
    const Vec2 normal{-along.y, along.x};
    return {normal, glm::dot(normal, from)};
}

void keepSide(Polygon& polygon, const HalfPlane& side) {
    if (whollyOn(polygon, side)) return;
    Polygon kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Corner& from = polygon[i];
        const Corner& to = polygon[(i + 1) % polygon.size()];
        const float a = side.distance(from.position), b = side.distance(to.position);
        if (a >= 0) kept.push_back(from);
        if (a * b < 0) kept.push_back(between(from, to, a / (a - b)));
    }
    if (kept.size() < 3) kept.clear();
    polygon = std::move(kept);
}

Region::Region(const std::vector<Vec2>& outline) {
    const float area = signedArea(outline);
    if (std::abs(area) < tolerance) {
        sides_.push_back({{0, 0}, 1e9f});  // a side that holds no point
        return;
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 from = outline[i], to = outline[(i + 1) % outline.size()];
        if (glm::distance(from, to) < 0.01f) continue;
        sides_.push_back(area > 0 ? HalfPlane::leftOf(from, to) : HalfPlane::leftOf(to, from));
    }
}

void Region::appendOutside(Polygon polygon, float softness, std::vector<Polygon>& pieces) const {
    const auto append = [&](Polygon piece) {
        if (!piece.empty()) pieces.push_back(std::move(piece));
    };
    const auto misses = [&](const HalfPlane& side) { return whollyOn(polygon, side.widened(softness).opposite()); };
    if (std::ranges::any_of(sides_, misses)) return append(std::move(polygon));

    for (const HalfPlane& side : sides_) append(cutOff(polygon, side.widened(softness)));
    if (softness <= 0) return;

    // Each side fades the part of the rim that lies further beyond it than beyond any other side.
    for (const HalfPlane& side : sides_) {
        Polygon rim = polygon;
        keepSide(rim, side.opposite());
        for (const HalfPlane& other : sides_) keepSide(rim, {other.normal - side.normal, other.offset - side.offset});
        for (Corner& c : rim) c.colour.a *= std::clamp(-side.distance(c.position) / softness, 0.f, 1.f);
        append(std::move(rim));
    }
}

}  // namespace engine
