#include "pack/coverage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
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

// Fans from the middle of the picture, in equal sectors, each reaching as far as the farthest point from which
// filtering reads a pixel that is not clear in that sector: sectors side by side that reach about as far join into one
// fan of the farthest reach, and a sector that reaches nothing is left out. Each fan is cut to the picture.
std::vector<std::vector<Point>> fansOf(const Bitmap& picture, int sectors) {
    const double sector = 2 * std::numbers::pi / sectors;
    const double w = picture.width(), h = picture.height();
    const Point middle{w / 2, h / 2};
    std::vector<double> reach(size_t(sectors), 0.0);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.at(x, y).a == 0) continue;
            // The square of points that read this pixel: within one pixel of its centre along each axis.
            const std::array<Point, 4> corners{
                {{x - 0.5, y - 0.5}, {x + 1.5, y - 0.5}, {x + 1.5, y + 1.5}, {x - 0.5, y + 1.5}}};
            double farthest = 0;
            for (const Point& c : corners) farthest = std::max(farthest, std::hypot(c.x - middle.x, c.y - middle.y));
            if (x - 0.5 <= middle.x && middle.x <= x + 1.5 && y - 0.5 <= middle.y && middle.y <= y + 1.5) {
                for (double& r : reach) r = std::max(r, farthest);
                continue;
            }
            // Angles upwards from the right, as the picture shows it, around the angle of the pixel's centre.
            const auto angleOf = [&](Point p) { return std::atan2(middle.y - p.y, p.x - middle.x); };
            const double centre = angleOf({x + 0.5, y + 0.5});
            double low = 0, high = 0;
            for (const Point& c : corners) {
                const double off = std::remainder(angleOf(c) - centre, 2 * std::numbers::pi);
                low = std::min(low, off);
                high = std::max(high, off);
            }
            const int first = static_cast<int>(std::floor((centre + low) / sector));
            const int last = static_cast<int>(std::floor((centre + high) / sector));
            for (int k = first; k <= last; ++k) {
                double& r = reach[size_t(((k % sectors) + sectors) % sectors)];
                r = std::max(r, farthest);
            }
        }
    }
    // Fans start after the sector that reaches least, so that none is cut in two at the start.
    const auto start = static_cast<int>(std::ranges::min_element(reach) - reach.begin());
    // Each fan as its first sector, the one past its last, and how far it reaches.
    struct Fan {
        int from, to;
        double far;
    };
    std::vector<Fan> found;
    const double farthestOfAll = std::ranges::max(reach);
    const auto at = [&](int i) { return reach[size_t(i % sectors)]; };
    for (int k = start + 1; k <= start + sectors;) {
        if (at(k) == 0) {
            ++k;
            continue;
        }
        // As far as the first sector of the fan reaches, within a tenth of that or of the farthest reach of all, less
        // than half a turn: sectors that reach little join in few fans.
        Fan fan{k, k, 0};
        do {
            fan.far = std::max(fan.far, at(fan.to));
            ++fan.to;
        } while (fan.to <= start + sectors && at(fan.to) > 0 && fan.to - fan.from < sectors / 2 &&
                 std::abs(at(fan.to) - at(fan.from)) <= 0.1 * std::max(at(fan.from), farthestOfAll));
        found.push_back(fan);
        k = fan.to;
    }
    // Neighbours meet along a line from the middle. The one that reaches farther there has a corner where the other
    // ends, so that both have that edge exactly and no pixel along it is missed or filled twice. Along its arc, a fan
    // has a corner at most every eighth of a quarter turn, which fills hardly more than one at every sector.
    const int step = std::max(1, sectors / 32);
    const double widen = 1 / std::cos(step * sector / 2);
    const auto point = [&](int i, double far) {
        const double angle = i * sector;
        return Point{middle.x + far * widen * std::cos(angle), middle.y - far * widen * std::sin(angle)};
    };
    std::vector<std::vector<Point>> fans;
    for (size_t i = 0; i < found.size(); ++i) {
        const Fan& fan = found[i];
        const Fan& before = found[(i + found.size() - 1) % found.size()];
        const Fan& after = found[(i + 1) % found.size()];
        std::vector<Point> polygon{middle};
        if (before.to % sectors == fan.from % sectors && before.far < fan.far)
            polygon.push_back(point(fan.from, before.far));
        for (int k = fan.from; k < fan.to; k += step) polygon.push_back(point(k, fan.far));
        polygon.push_back(point(fan.to, fan.far));
        if (after.from % sectors == fan.to % sectors && after.far < fan.far)
            polygon.push_back(point(fan.to, after.far));
        for (const Side& side : {Side{-1, 0, 0}, Side{1, 0, w}, Side{0, -1, 0}, Side{0, 1, h}})
            polygon = keep(polygon, side);
        if (polygon.size() >= 3) fans.push_back(std::move(polygon));
    }
    return fans;
}

// The radii around the middle of a square picture within which filtering gives more than each level of alpha, as
// shares of half its width. Filtering mixes the four nearest pixels, so over any square between points of a grid
// that holds the pixels' centres it is largest at one of the square's corners: squares of an eighth of a pixel whose
// corners all lie at or below a level hold no point above it. A glow shown large thus leaves out the rim where its
// last faint pixels blend into clear ones, which reading any pixel above the level would keep.
std::string fadesOf(const Bitmap& picture) {
    constexpr std::array<double, 12> levels{0, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24, 32};
    if (picture.width() != picture.height() || picture.width() < 16) return {};
    const int size = picture.width();
    const double half = size / 2.0;
    constexpr int steps = 8;  // a pixel's, between points of the grid; even, so that the pixels' centres lie on it
    const double reach = std::numbers::sqrt2 / steps;
    const auto alphaAt = [&](int x, int y) {
        return double(picture.at(std::clamp(x, 0, size - 1), std::clamp(y, 0, size - 1)).a);
    };
    std::array<double, levels.size()> outer{}, inner{};
    inner.fill(std::numeric_limits<double>::max());
    // The page repeats a picture's outermost pixels beyond it, as filtering at its edges reads them.
    for (int j = 0; j <= size * steps; ++j) {
        const double y = double(j) / steps, v = y - 0.5;
        const int top = static_cast<int>(std::floor(v));
        const double down = v - top;
        for (int i = 0; i <= size * steps; ++i) {
            const double x = double(i) / steps, u = x - 0.5;
            const int left = static_cast<int>(std::floor(u));
            const double across = u - left;
            const double alpha = (alphaAt(left, top) * (1 - across) + alphaAt(left + 1, top) * across) * (1 - down) +
                                 (alphaAt(left, top + 1) * (1 - across) + alphaAt(left + 1, top + 1) * across) * down;
            const double distance = std::hypot(x - half, y - half);
            for (size_t k = 0; k < levels.size() && alpha > levels[k]; ++k) {
                outer[k] = std::max(outer[k], distance + reach);
                inner[k] = std::min(inner[k], distance - reach);
            }
        }
    }
    if (outer[0] == 0) return {};
    const auto ring = [&](size_t i) {
        return std::pair{std::min(outer[i] / half, std::numbers::sqrt2), std::max(inner[i] / half, 0.0)};
    };
    const auto area = [&](size_t i) {
        const auto [out, in] = ring(i);
        return out * out - in * in;
    };
    // Worth the note only where the faintest particles leave out a tenth of the disc that touches the sides.
    if (area(levels.size() - 1) > 0.9) return {};
    // Rounded outwards, the outer radius up and the inner one down, to multiples of 1/256 that print exactly.
    std::string text;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (outer[i] == 0) break;
        const auto [out, in] = ring(i);
        text += fmt::format("{}{} {} {}", text.empty() ? "" : " ", levels[i], std::ceil(out * 256) / 256,
                            std::floor(in * 256) / 256);
    }
    return text;
}

// Premultiplied, as blending sees it: a clear pixel's colour is no step.
int steepestOf(const Bitmap& picture) {
    const auto premultiplied = [&](int x, int y) {
        const Pixel& p = picture.at(x, y);
        return std::array<int, 4>{p.r * p.a / 255, p.g * p.a / 255, p.b * p.a / 255, p.a};
    };
    int steepest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const std::array<int, 4> here = premultiplied(x, y);
            for (const auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                if (x + dx >= picture.width() || y + dy >= picture.height()) continue;
                const std::array<int, 4> next = premultiplied(x + dx, y + dy);
                for (size_t c = 0; c < here.size(); ++c) steepest = std::max(steepest, std::abs(here[c] - next[c]));
            }
        }
    }
    return steepest;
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

    const auto write = [](const std::vector<Point>& polygon, std::string& text) {
        for (const Point& point : polygon) {
            if (!text.empty() && text.back() != '|') text += ' ';
            text += number(point.x) + ' ' + number(point.y);
        }
    };
    const std::vector<Point> outline = outlineOf(picture);
    const bool outlined = outline.size() >= 3 && areaOf(outline) < worthCutting * whole;
    if (outlined) write(outline, coverage.outline);
    // Fans cost more corners than the outline, so they must save a good part of it, in few enough corners: finer
    // sectors follow the picture more closely, in more of them.
    constexpr double worthFanning = 0.75;
    constexpr size_t mostCorners = 160;
    std::vector<std::vector<Point>> fans;
    for (const int sectors : {128, 64, 32}) {
        fans = fansOf(picture, sectors);
        size_t corners = 0;
        for (const std::vector<Point>& fan : fans) corners += fan.size();
        if (corners <= mostCorners) break;
        fans.clear();
    }
    double fanned = 0;
    for (const std::vector<Point>& fan : fans) fanned += areaOf(fan);
    if (!fans.empty() && fanned < worthFanning * (outlined ? areaOf(outline) : whole)) {
        for (const std::vector<Point>& fan : fans) {
            if (!coverage.pieces.empty()) coverage.pieces += '|';
            write(fan, coverage.pieces);
        }
    }

    coverage.fades = fadesOf(picture);
    // Steeper pictures lose their edges when drawn at half the resolution, however large they are shown.
    constexpr int steepestSoft = 64;
    if (const int steepest = steepestOf(picture); steepest <= steepestSoft)
        coverage.steepest = std::to_string(steepest);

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
