#include "pack/coverage.h"

#include <sstream>

#include "support/test.h"

namespace pack {
namespace {

std::vector<double> numbers(const std::string& text) {
    std::vector<double> values;
    std::istringstream in(text);
    for (double value; in >> value;) values.push_back(value);
    return values;
}

bool inside(const std::vector<double>& polygon, double x, double y) {
    bool left = false, right = false;
    for (size_t i = 0; i < polygon.size(); i += 2) {
        const size_t j = (i + 2) % polygon.size();
        const double cross =
            (polygon[j] - polygon[i]) * (y - polygon[i + 1]) - (polygon[j + 1] - polygon[i + 1]) * (x - polygon[i]);
        left |= cross > 1e-9;
        right |= cross < -1e-9;
    }
    return !(left && right);
}

// Inside or on the edge of any polygon, convex or not.
bool within(const std::vector<double>& polygon, double x, double y) {
    bool crossed = false;
    for (size_t i = 0; i < polygon.size(); i += 2) {
        const size_t j = (i + 2) % polygon.size();
        const double ax = polygon[i], ay = polygon[i + 1], bx = polygon[j], by = polygon[j + 1];
        const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
        const bool between = std::min(ax, bx) - 1e-9 <= x && x <= std::max(ax, bx) + 1e-9 &&
                             std::min(ay, by) - 1e-9 <= y && y <= std::max(ay, by) + 1e-9;
        if (std::abs(cross) < 1e-9 && between) return true;
        if ((ay > y) != (by > y) && x < ax + (y - ay) * (bx - ax) / (by - ay)) crossed = !crossed;
    }
    return crossed;
}

// The pixels that bilinear filtering weighs in at a point, with the page's repeated edges: the nearer two along each
// axis, the farther one only when its weight is not nothing.
std::vector<Pixel> sampled(const Bitmap& picture, double x, double y) {
    const double u = x - 0.5, v = y - 0.5;
    const int left = static_cast<int>(std::floor(u)), top = static_cast<int>(std::floor(v));
    std::vector<Pixel> pixels;
    for (const int row : {top, top + 1}) {
        if (row > top && v == top) continue;
        for (const int column : {left, left + 1}) {
            if (column > left && u == left) continue;
            pixels.push_back(
                picture.at(std::clamp(column, 0, picture.width() - 1), std::clamp(row, 0, picture.height() - 1)));
        }
    }
    return pixels;
}

// The alpha that bilinear filtering gives there.
double filtered(const Bitmap& picture, double x, double y) {
    const double u = x - 0.5, v = y - 0.5;
    const int left = static_cast<int>(std::floor(u)), top = static_cast<int>(std::floor(v));
    const auto at = [&](int column, int row) {
        return double(
            picture.at(std::clamp(column, 0, picture.width() - 1), std::clamp(row, 0, picture.height() - 1)).a);
    };
    const double across = u - left, down = v - top;
    return (at(left, top) * (1 - across) + at(left + 1, top) * across) * (1 - down) +
           (at(left, top + 1) * (1 - across) + at(left + 1, top + 1) * across) * down;
}

TEST(Coverage, NoPointOutsideTheOutlineReadsAVisiblePixelAndNoneInTheOpaqueBoxAClearOne) {
    // A disc with a soft rim, off the centre of a picture with wide clear margins, and a flat rectangle.
    Bitmap disc(60, 50), bar(40, 30);
    for (int y = 0; y < disc.height(); ++y) {
        for (int x = 0; x < disc.width(); ++x) {
            const double distance = std::hypot(x + 0.5 - 34, y + 0.5 - 22);
            disc.at(x, y).a = static_cast<uint8_t>(std::clamp((16 - distance) * 64, 0.0, 255.0));
        }
    }
    for (int y = 5; y < 30; ++y) {
        for (int x = 0; x < 33; ++x) bar.at(x, y).a = x < 32 ? 255 : 100;
    }
    for (const Bitmap* picture : {&disc, &bar}) {
        const Coverage coverage = coverageOf(*picture);
        const std::vector<double> outline = numbers(coverage.outline), box = numbers(coverage.opaque);
        ASSERT_GE(outline.size(), 6u);
        ASSERT_EQ(box.size(), 4u);
        double outlineArea = 0;
        for (size_t i = 0; i < outline.size(); i += 2) {
            const size_t j = (i + 2) % outline.size();
            outlineArea += outline[i] * outline[j + 1] - outline[j] * outline[i + 1];
        }
        EXPECT_LT(std::abs(outlineArea) / 2, 0.75 * picture->width() * picture->height());
        for (double y = 0; y <= picture->height(); y += 0.25) {
            for (double x = 0; x <= picture->width(); x += 0.25) {
                const std::vector<Pixel> read = sampled(*picture, x, y);
                if (!inside(outline, x, y))
                    EXPECT_TRUE(std::ranges::all_of(read, [](Pixel p) { return p.a == 0; })) << x << ", " << y;
                if (x >= box[0] && x <= box[2] && y >= box[1] && y <= box[3])
                    EXPECT_TRUE(std::ranges::all_of(read, [](Pixel p) { return p.a == 255; })) << x << ", " << y;
            }
        }
    }
    // The bar's box reaches its left edge, beyond which the page repeats the same opaque pixels.
    EXPECT_EQ(numbers(coverageOf(bar).opaque), (std::vector<double>{0, 5.5, 31.5, 30}));
}

TEST(Coverage, RaysAreFannedOutSoThatTheirGapsAreNotFilledAndNoPointOutsideReadsAVisiblePixel) {
    // Twelve thin rays from the middle, fading outwards, and a soft disc, which a fan would not make smaller.
    Bitmap rays(96, 96), disc(64, 64);
    for (int y = 0; y < rays.height(); ++y) {
        for (int x = 0; x < rays.width(); ++x) {
            const double dx = x + 0.5 - 48, dy = y + 0.5 - 48, distance = std::hypot(dx, dy);
            const double turn = std::remainder(std::atan2(dy, dx), std::numbers::pi / 6);
            if (distance < 46 && std::abs(turn) * distance <= 2 + distance * 0.04)
                rays.at(x, y).a = static_cast<uint8_t>(255 * (1 - distance / 46));
        }
    }
    for (int y = 0; y < disc.height(); ++y) {
        for (int x = 0; x < disc.width(); ++x)
            disc.at(x, y).a =
                static_cast<uint8_t>(std::clamp((30 - std::hypot(x + 0.5 - 32, y + 0.5 - 32)) * 40, 0.0, 255.0));
    }
    EXPECT_EQ(coverageOf(disc).pieces, "");
    const std::string pieces = coverageOf(rays).pieces;
    ASSERT_NE(pieces, "");
    std::vector<std::vector<double>> fans;
    for (size_t from = 0; from < pieces.size();) {
        const size_t end = std::min(pieces.find('|', from), pieces.size());
        fans.push_back(numbers(pieces.substr(from, end - from)));
        from = end + 1;
    }
    EXPECT_GE(fans.size(), 12u);
    double area = 0;
    for (const std::vector<double>& fan : fans) {
        double twice = 0;
        for (size_t i = 0; i < fan.size(); i += 2) {
            const size_t j = (i + 2) % fan.size();
            twice += fan[i] * fan[j + 1] - fan[j] * fan[i + 1];
        }
        area += std::abs(twice) / 2;
    }
    EXPECT_LT(area, 0.75 * 96 * 96 * std::numbers::pi / 4);
    for (double y = 0; y <= rays.height(); y += 0.25) {
        for (double x = 0; x <= rays.width(); x += 0.25) {
            if (std::ranges::any_of(fans, [&](const std::vector<double>& fan) { return within(fan, x, y); })) continue;
            const std::vector<Pixel> read = sampled(rays, x, y);
            EXPECT_TRUE(std::ranges::all_of(read, [](Pixel p) { return p.a == 0; })) << x << ", " << y;
        }
    }
}

TEST(Coverage, EachLevelsRingHoldsEveryPointThatFilteringGivesMoreThanThatLevelAndSoftArtIsToldFromSharp) {
    // A glow that fades outwards, and a ring with a soft inner side and a hard outer edge.
    Bitmap glow(64, 64), ring(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            const double distance = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
            glow.at(x, y).a = static_cast<uint8_t>(std::clamp(255 * (1 - distance / 30), 0.0, 255.0));
            ring.at(x, y).a = distance < 30 ? static_cast<uint8_t>(std::clamp((distance - 8) * 4, 0.0, 255.0)) : 0;
        }
    }
    for (const Bitmap* picture : {&glow, &ring}) {
        const std::vector<double> fades = numbers(coverageOf(*picture).fades);
        ASSERT_EQ(fades.size(), 36u);
        double last = 2;
        for (size_t i = 0; i < fades.size(); i += 3) {
            const double level = fades[i], outer = fades[i + 1] * 32, inner = fades[i + 2] * 32;
            EXPECT_LE(fades[i + 1], last);
            last = fades[i + 1];
            // Off the grid of eighths that the packer looks at, too.
            for (double y = 0.01; y <= 64; y += 0.23) {
                for (double x = 0.02; x <= 64; x += 0.23) {
                    const double distance = std::hypot(x - 32, y - 32);
                    if (distance >= inner && distance <= outer) continue;
                    EXPECT_LE(filtered(*picture, x, y), level) << level << " at " << x << ", " << y;
                }
            }
        }
    }
    // The faintest levels leave out a good part of the glow, and the hole of the ring grows.
    const std::vector<double> glowFades = numbers(coverageOf(glow).fades), ringFades = numbers(coverageOf(ring).fades);
    EXPECT_LT(glowFades[34], 0.9);
    EXPECT_GT(ringFades[35], ringFades[2] + 0.2);
    // Where filtering mixes the last pixels above a level with fainter ones it gives less than the level, though
    // it reads them: each ring stays closer than the diagonal of a pixel beyond the farthest pixel above its level.
    for (size_t i = 3; i < glowFades.size(); i += 3) {
        double farthest = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                if (glow.at(x, y).a > glowFades[i])
                    farthest = std::max(farthest, std::hypot(x + 0.5 - 32, y + 0.5 - 32));
            }
        }
        EXPECT_LT(glowFades[i + 1] * 32, farthest + std::numbers::sqrt2 - 0.2) << glowFades[i];
    }

    // The glow changes by 8 of 255 from one pixel to the next; a hard edge is too steep to note.
    EXPECT_EQ(coverageOf(glow).steepest, "9");
    Bitmap edge(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 8; x < 16; ++x) edge.at(x, y).a = 255;
    }
    EXPECT_EQ(coverageOf(edge).steepest, "");
    EXPECT_EQ(coverageOf(edge).fades, "");
}

}  // namespace
}  // namespace pack
