#include "tutorials/overlay/box_placement.h"

namespace puffmere {
namespace {

constexpr std::array boxScales{1.f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
constexpr std::array buttonScales{1.f, 0.9f, 0.8f, 0.7f};
constexpr float boxGap = 10;
// No more than a button's own padding, so that it takes no touch meant for a neighbour.
constexpr float buttonGap = 4;
// A box above or below its subject reads better than one beside it.
constexpr float sidewaysCost = 2;
// In pixels of distance, for a button's every bit of its size lost.
constexpr float shrinkCost = 1000;

// Neighbours of one row, such as a row of cells, make one rectangle: fewer to go round.
std::vector<Rect> joinedRows(std::span<const Rect> rects) {
    std::vector<Rect> joined(rects.begin(), rects.end());
    std::ranges::sort(joined, [](const Rect& a, const Rect& b) {
        return std::tie(a.min.y, a.max.y, a.min.x) < std::tie(b.min.y, b.max.y, b.min.x);
    });
    std::vector<Rect> rows;
    for (const Rect& rect : joined) {
        if (!rows.empty() && rows.back().min.y == rect.min.y && rows.back().max.y == rect.max.y &&
            rect.min.x <= rows.back().max.x + 1) {
            rows.back().max.x = std::max(rows.back().max.x, rect.max.x);
        } else {
            rows.push_back(rect);
        }
    }
    return rows;
}

// The best place touches an edge, or is the wanted one; these are such places along one axis.
std::vector<float> stops(int axis, float half, float gap, const Rect& screen, std::span<const Rect> keepClear,
                         float wanted) {
    const float least = screen.min[axis] + half + gap, most = screen.max[axis] - half - gap;
    std::vector<float> found{wanted, least, most};
    for (const Rect& rect : keepClear)
        found.insert(found.end(), {rect.min[axis] - half - gap, rect.max[axis] + half + gap});
    std::erase_if(found, [&](float stop) { return stop < least || stop > most; });
    return found;
}

float distance(const Rect& place, Vec2 wanted) {
    return glm::dot(glm::abs(place.centre() - wanted), Vec2(sidewaysCost, 1));
}

std::optional<Rect> nearestFreePlace(Vec2 size, float gap, const Rect& screen, std::span<const Rect> keepClear,
                                     Vec2 wanted) {
    const auto cost = [&](const Rect& place) { return distance(place, wanted); };
    std::optional<Rect> best;
    for (const float x : stops(0, size.x / 2, gap, screen, keepClear, wanted.x)) {
        for (const float y : stops(1, size.y / 2, gap, screen, keepClear, wanted.y)) {
            const Rect place = Rect::around({x, y}, size);
            if (best && cost(place) >= cost(*best)) continue;
            if (std::ranges::any_of(keepClear, [&](const Rect& rect) { return rect.overlaps(place); })) continue;
            best = place;
        }
    }
    return best;
}

std::optional<Rect> largestFreePlace(std::span<const float> scales, float gap, Vec2 size, const Rect& screen,
                                     std::span<const Rect> keepClear, Vec2 wanted) {
    const std::vector<Rect> rows = joinedRows(keepClear);
    for (const float scale : scales) {
        if (const auto place = nearestFreePlace(size * scale, gap, screen, rows, wanted)) return place;
    }
    return std::nullopt;
}

}  // namespace

Rect placeBox(Vec2 size, const Rect& screen, std::span<const Rect> keepClear, Vec2 wanted) {
    return largestFreePlace(boxScales, boxGap, size, screen, keepClear, wanted)
        .value_or(Rect::around(screen.centre(), size * boxScales.back()));
}

// A button a little smaller near its place is better than one at its full size far from it.
std::optional<Rect> placeButton(Vec2 size, const Rect& screen, std::span<const Rect> keepClear, Vec2 wanted) {
    const std::vector<Rect> rows = joinedRows(keepClear);
    std::optional<Rect> best;
    float bestCost = 0;
    for (const float scale : buttonScales) {
        const std::optional<Rect> place = nearestFreePlace(size * scale, buttonGap, screen, rows, wanted);
        if (!place) continue;
        const float cost = distance(*place, wanted) + (1 - scale) * shrinkCost;
        if (!best || cost < bestCost) std::tie(best, bestCost) = std::pair{place, cost};
    }
    return best;
}

}  // namespace puffmere
