#include "engine/render/polygon.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

constexpr float tolerance = 1e-4f;

// A point along an edge lies within the box of its ends, whatever rounding does: a texel a hair past its texture's
// edge, as a picture of the whole screen cut along it would get, makes the graphics driver refuse the whole call.
Vec2 along(Vec2 from, Vec2 to, float share) {
    return glm::clamp(from + (to - from) * share, glm::min(from, to), glm::max(from, to));
}

Corner between(const Corner& a, const Corner& b, float share) {
    return {along(a.position, b.position, share), along(a.texel, b.texel, share), mix(a.colour, b.colour, share)};
}

bool whollyOn(const Polygon& polygon, const HalfPlane& side) {
    return std::ranges::all_of(polygon, [&](const Corner& c) { return side.distance(c.position) >= -tolerance; });
}

std::array<HalfPlane, 4> sidesOf(const Rect& box) {
    return {{{{1, 0}, box.min.x}, {{-1, 0}, -box.max.x}, {{0, 1}, box.min.y}, {{0, -1}, -box.max.y}}};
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

// Where a cut builds what it keeps: swapped with the polygon that it cuts, so that cutting keeps reusing both.
Polygon& scratch() {
    thread_local Polygon kept;
    kept.clear();
    return kept;
}

}  // namespace

HalfPlane HalfPlane::leftOf(Vec2 from, Vec2 to) {
    const Vec2 along = glm::normalize(to - from);
    const Vec2 normal{-along.y, along.x};
    return {normal, glm::dot(normal, from)};
}

// Each edge runs from a corner to the next, the last to the first, and each corner's distance is carried over from the
// edge that ends at it.
void keepSide(Polygon& polygon, const HalfPlane& side) {
    if (whollyOn(polygon, side)) return;
    Polygon& kept = scratch();
    const std::size_t count = polygon.size();
    float b = side.distance(polygon[0].position);
    for (std::size_t i = 0, next = 1; i < count; ++i, ++next) {
        if (next == count) next = 0;
        const Corner& from = polygon[i];
        const float a = b;
        b = side.distance(polygon[next].position);
        if (a >= 0) kept.push_back(from);
        if (a * b < 0) kept.push_back(between(from, polygon[next], a / (a - b)));
    }
    if (kept.size() < 3) kept.clear();
    polygon.swap(kept);
}

void keepWithin(Polygon& polygon, const Rect& box) {
    for (const HalfPlane& side : sidesOf(box)) keepSide(polygon, side);
}

void keepWithin(Polygon& polygon, const Rect& box, const Rect& bounds) {
    const std::array<HalfPlane, 4> sides = sidesOf(box);
    const std::array<bool, 4> crosses{(bounds.min.x < box.min.x), (bounds.max.x > box.max.x),
                                      (bounds.min.y < box.min.y), (bounds.max.y > box.max.y)};
    for (std::size_t i = 0; i < sides.size(); ++i) {
        if (crosses[i]) keepSide(polygon, sides[i]);
    }
}

namespace {

// Keeps the part on one side of an upright or level line, with the corners made on it exactly on it, so that pieces
// cut apart there meet without a seam.
void keepBeyond(Polygon& polygon, int axis, float line, bool above, Polygon& rest) {
    const auto distance = [&](const Corner& c) { return above ? c.position[axis] - line : line - c.position[axis]; };
    Polygon& kept = scratch();
    rest.clear();
    const std::size_t count = polygon.size();
    for (std::size_t i = 0, next = 1; i < count; ++i, ++next) {
        if (next == count) next = 0;
        const Corner& from = polygon[i];
        const Corner& to = polygon[next];
        const float a = distance(from), b = distance(to);
        if (a >= 0) kept.push_back(from);
        if (a <= 0) rest.push_back(from);
        if (a * b < 0) {
            Corner on = between(from, to, a / (a - b));
            on.position[axis] = line;
            kept.push_back(on);
            rest.push_back(on);
        }
    }
    if (kept.size() < 3) kept.clear();
    if (rest.size() < 3) rest.clear();
    polygon.swap(kept);
}

}  // namespace

void appendOutside(const Rect& box, Polygon& polygon, Pieces& pieces) {
    if (polygon.empty()) return;
    Rect bounds{polygon.front().position, polygon.front().position};
    for (const Corner& c : polygon) bounds = {glm::min(bounds.min, c.position), glm::max(bounds.max, c.position)};
    if (!bounds.overlaps(box)) return pieces.take(polygon);
    thread_local Polygon inside;
    for (int axis = 0; axis < 2 && !polygon.empty(); ++axis) {
        for (const bool above : {false, true}) {
            if (polygon.empty()) break;
            const float line = above ? box.max[axis] : box.min[axis];
            // Wholly on the box's side of this line, it has nothing beyond it.
            if (above ? bounds.max[axis] <= line : bounds.min[axis] >= line) continue;
            // What lies beyond the line is outside; what is left goes on to the other sides.
            keepBeyond(polygon, axis, line, above, inside);
            pieces.take(polygon);
            polygon.swap(inside);
        }
    }
    polygon.clear();
}

Hole::Hole(const std::vector<Vec2>& outline, float softness) : softness_(softness) {
    constexpr float shortestSide = 0.01f;
    const float area = signedArea(outline);
    if (std::abs(area) < tolerance) return;
    reach_ = {outline.front(), outline.front()};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vec2 from = outline[i], to = outline[(i + 1) % outline.size()];
        reach_ = {glm::min(reach_.min, from - softness), glm::max(reach_.max, from + softness)};
        if (glm::distance(from, to) < shortestSide) continue;
        sides_.push_back(area > 0 ? HalfPlane::leftOf(from, to) : HalfPlane::leftOf(to, from));
    }
}

// A corner that lies on another piece's slanted edge leaves stray pixels. So the cuts that reach far are upright,
// and the slanted ones stay near the hole, where they meet corner to corner.
void Hole::appendOutside(Polygon& polygon, Pieces& pieces) const {
    const auto append = [&](Polygon piece) { pieces.take(piece); };
    const auto box = sidesOf(reach_);
    const auto misses = [&](const HalfPlane& side) { return whollyOn(polygon, side.opposite()); };
    if (std::ranges::any_of(box, misses)) return pieces.take(polygon);
    for (const HalfPlane& side : box) append(cutOff(polygon, side));

    const std::size_t count = sides_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const HalfPlane& side = sides_[i];
        Polygon rest = polygon;
        Polygon sector = cutOff(rest, side);
        for (const HalfPlane& neighbour : {sides_[(i + 1) % count], sides_[(i + count - 1) % count]}) {
            keepSide(sector, {neighbour.normal - side.normal, neighbour.offset - side.offset});
        }
        if (softness_ > 0) {
            append(cutOff(sector, side.widened(softness_)));
            for (Corner& c : sector) c.colour.a *= std::clamp(-side.distance(c.position) / softness_, 0.f, 1.f);
        }
        append(std::move(sector));
    }
}

}  // namespace engine
