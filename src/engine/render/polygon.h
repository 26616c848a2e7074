// Convex polygons and the cuts made in them. Clipping, fills and holes are all done on geometry, so that they never
// cost a draw call.
#pragma once

#include <span>
#include <utility>
#include <vector>

#include "engine/core/math.h"

namespace engine {

struct Corner {
    Vec2 position;
    Vec2 texel;
    Rgba colour;
};

using Polygon = std::vector<Corner>;

// One side of a line: the points whose distance is not negative.
struct HalfPlane {
    Vec2 normal;
    float offset;

    static HalfPlane leftOf(Vec2 from, Vec2 to);
    float distance(Vec2 point) const { return normal.x * point.x + normal.y * point.y - offset; }
    HalfPlane opposite() const { return {-normal, -offset}; }
    HalfPlane widened(float by) const { return {normal, offset - by}; }
};

// Leaves the polygon empty when nothing of it lies on that side.
void keepSide(Polygon& polygon, const HalfPlane& side);

void keepWithin(Polygon& polygon, const Rect& box);
// The same for a polygon within those bounds, which nothing beyond a side that they lie within can cut.
void keepWithin(Polygon& polygon, const Rect& box, const Rect& bounds);

// Polygons cut from others. Emptied, they keep their room, so that cutting as much as before allocates nothing.
class Pieces {
public:
    void clear() { count_ = 0; }
    // An empty polygon at the end.
    Polygon& add() {
        if (count_ == store_.size()) store_.emplace_back();
        Polygon& added = store_[count_++];
        added.clear();
        return added;
    }
    // Takes the polygon's corners, leaving it empty.
    void take(Polygon& polygon) {
        if (!polygon.empty()) add().swap(polygon);
    }
    std::span<Polygon> all() { return std::span(store_).first(count_); }
    void swap(Pieces& other) noexcept {
        store_.swap(other.store_);
        std::swap(count_, other.count_);
    }

private:
    std::vector<Polygon> store_;
    std::size_t count_ = 0;
};

// Adds what of the polygon lies outside the box, cut along the box's sides only. It takes the polygon's corners.
void appendOutside(const Rect& box, Polygon& polygon, Pieces& pieces);

// A convex area to be left out of polygons, with a rim around it over which they fade back in.
class Hole {
public:
    // The outline may run either way round.
    Hole(const std::vector<Vec2>& outline, float softness);

    // The box around the hole and its rim.
    const Rect& reach() const { return reach_; }
    // Whether the corners that it leaves in its rim fade, where the others keep their colour.
    bool fades() const { return softness_ > 0; }
    void appendOutside(Polygon& polygon, Pieces& pieces) const;

private:
    std::vector<HalfPlane> sides_;
    float softness_;
    Rect reach_;
};

}  // namespace engine
