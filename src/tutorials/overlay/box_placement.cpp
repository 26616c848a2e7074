#include "tutorials/overlay/box_placement.h"

namespace puffmere {
namespace {

constexpr std::array scales{1.f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
constexpr float gap = 10;
// A box above or below its subject reads better than one beside it.
constexpr float sidewaysCost = 2;

// The best place touches an edge, or is the wanted one; these are such places along one axis.
std::vector<float> stops(int axis, float half, const Rect& screen, std::span<const Rect> keepClear, float wanted) {
    const float least = screen.min[axis] + half + gap, most = screen.max[axis] - half - gap;
    std::vector<float> found{wanted, least, most};
    for (const Rect& rect : keepClear)
        found.insert(found.end(), {rect.min[axis] - half - gap, rect.max[axis] + half + gap});
    std::erase_if(found, [&](float stop) { return stop < least || stop > most; });
    return found;
}

std::optional<Rect> nearestFreePlace(Vec2 size, const Rect& screen, std::span<const Rect> keepClear, Vec2 wanted) {
    const auto cost = [&](const Rect& place) {
        return glm::dot(glm::abs(place.centre() - wanted), Vec2(sidewaysCost, 1));
    };
    std::optional<Rect> best;
    for (const float x : stops(0, size.x / 2, screen, keepClear, wanted.x)) {
        for (const float y : stops(1, size.y / 2, screen, keepClear, wanted.y)) {
            const Rect place = Rect::around({x, y}, size);
            if (std::ranges::any_of(keepClear, [&](const Rect& rect) { return rect.overlaps(place); })) continue;
            if (!best || cost(place) < cost(*best)) best = place;
        }
    }
    return best;
}

}  // namespace

Rect placeBox(Vec2 size, const Rect& screen, std::span<const Rect> keepClear, Vec2 wanted) {
    for (const float scale : scales) {
        if (const auto place = nearestFreePlace(size * scale, screen, keepClear, wanted)) return *place;
    }
    return Rect::around(screen.centre(), size * scales.back());
}

}  // namespace puffmere
