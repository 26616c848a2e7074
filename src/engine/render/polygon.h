// Convex polygons and the cuts made in them. Clipping, fills and holes are all done on geometry, so that they never
// cost a draw call.
#pragma once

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

// Appends what of the polygon lies outside the box, cut along the box's sides only.
void appendOutside(const Rect& box, Polygon polygon, std::vector<Polygon>& pieces);

// A convex area to be left out of polygons, with a rim around it over which they fade back in.
class Hole {
public:
    // The outline may run either way round.
    Hole(const std::vector<Vec2>& outline, float softness);

    // The box around the hole and its rim.
    const Rect& reach() const { return reach_; }
    void appendOutside(Polygon polygon, std::vector<Polygon>& pieces) const;

private:
    std::vector<HalfPlane> sides_;
    float softness_;
    Rect reach_;
};

}  // namespace engine
