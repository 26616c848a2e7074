#include "pack/coverage.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include <fmt/format.h>

namespace pack {
namespace {

struct Point {
    double x, y;
};

// The side of a line on which a·x + b·y <= c.
struct Side {
    double a, b, c;
    double excess(Point p) const { return a * p.x + b * p.y - c; }
};

std::vector<Point> keep(const std::vector<Point>& polygon, const Side& side) {
    std::vector<Point> kept;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point from = polygon[i], to = polygon[(i + 1) % polygon.size()];
        const double a = side.excess(from), b = side.excess(to);
        if (a <= 0) kept.push_back(from);
        if (a * b < 0) {
            const double share = a / (a - b);
            kept.push_back({from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share});
        }
    }
    return kept;
}

double areaOf(const std::vector<Point>& polygon) {
    double twice = 0;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
        twice += polygon[j].x * polygon[i].y - polygon[i].x * polygon[j].y;
    return std::abs(twice) / 2;
}

// The octagon around the centres of all pixels that are not clear, widened by the reach of bilinear filtering: one
// pixel along each axis, two along the diagonals.
std::vector<Point> outlineOf(const Bitmap& picture) {
    constexpr double huge = std::numeric_limits<double>::max();
    std::array<double, 8> low{huge, huge, huge, huge}, high{-huge, -huge, -huge, -huge};
    bool any = false;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.at(x, y).a == 0) continue;
            any = true;
            const double cx = x + 0.5, cy = y + 0.5;
            const std::array<double, 4> along{cx, cy, cx + cy, cx - cy};
            for (size_t i = 0; i < along.size(); ++i) {
                low[i] = std::min(low[i], along[i]);
                high[i] = std::max(high[i], along[i]);
            }
        }
    }
    if (!any) return {};
    const double w = picture.width(), h = picture.height();
    std::vector<Point> polygon{{std::max(low[0] - 1, 0.0), std::max(low[1] - 1, 0.0)},
                               {std::min(high[0] + 1, w), std::max(low[1] - 1, 0.0)},
                               {std::min(high[0] + 1, w), std::min(high[1] + 1, h)},
                               {std::max(low[0] - 1, 0.0), std::min(high[1] + 1, h)}};
    for (const Side& side :
         {Side{-1, -1, -(low[2] - 2)}, Side{1, 1, high[2] + 2}, Side{-1, 1, -(low[3] - 2)}, Side{1, -1, high[3] + 2}}) {
        polygon = keep(polygon, side);
    }
    return polygon;
}

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // pixels, the right and bottom ones excluded
    long area() const { return long(right - left) * (bottom - top); }
};

// The largest rectangle of wholly opaque pixels, by the heights of the opaque columns above each row.
Box largestOpaque(const Bitmap& picture) {
    std::vector<int> heights(static_cast<size_t>(picture.width()), 0);
    Box best;
    std::vector<int> rising;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            heights[size_t(x)] = picture.at(x, y).a == 255 ? heights[size_t(x)] + 1 : 0;
        rising.clear();
        for (int x = 0; x <= picture.width(); ++x) {
            const int height = x < picture.width() ? heights[size_t(x)] : 0;
            while (!rising.empty() && heights[size_t(rising.back())] >= height) {
                const int top = heights[size_t(rising.back())];
                rising.pop_back();
                const int left = rising.empty() ? 0 : rising.back() + 1;
                const Box box{left, y + 1 - top, x, y + 1};
                if (box.area() > best.area()) best = box;
            }
            rising.push_back(x);
        }
    }
    return best;
}

// Multiples of 1/64 print exactly and briefly.
std::string number(double value) { return fmt::format("{}", std::round(value * 64) / 64); }

}  // namespace

Coverage coverageOf(const Bitmap& picture) {
    // Cuts that save less than this share of a picture cost more in corners than they save in pixels.
    constexpr double worthCutting = 0.9;
    constexpr long smallestOpaque = 64;
    const double whole = double(picture.width()) * picture.height();
    Coverage coverage;

    const std::vector<Point> outline = outlineOf(picture);
    if (outline.size() >= 3 && areaOf(outline) < worthCutting * whole) {
        for (const Point& point : outline) {
            if (!coverage.outline.empty()) coverage.outline += ' ';
            coverage.outline += number(point.x) + ' ' + number(point.y);
        }
    }

    // A sample point whose four nearest pixels are all opaque lies half a pixel within the opaque ones, except at
    // the picture's own edges, beyond which the page repeats the outermost pixels.
    const Box box = largestOpaque(picture);
    if (box.area() >= smallestOpaque && box.right - box.left > 1 && box.bottom - box.top > 1) {
        const auto inwards = [](int edge, int end, double by) { return edge == end ? double(edge) : edge + by; };
        coverage.opaque = fmt::format(
            "{} {} {} {}", number(inwards(box.left, 0, 0.5)), number(inwards(box.top, 0, 0.5)),
            number(inwards(box.right, picture.width(), -0.5)), number(inwards(box.bottom, picture.height(), -0.5)));
    }
    return coverage;
}

}  // namespace pack
