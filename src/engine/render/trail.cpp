/*
 * Keeps the world positions that the object passed and paints them as a strip of quads. The late
 * update drops points older than `time`, then adds the present one if the object has moved.
 * Painting takes width, colour and texture position from a point's age.
 */
#include "engine/render/trail.h"

#include "engine/core/time.h"
#include "engine/render/atlas.h"
#include "engine/render/painter.h"

namespace engine {

REGISTER_COMPONENT(Trail);

void Trail::configure(const Markup& markup) {
    Graphic::configure(markup);
    sprite = atlas::require(markup.get("sprite"), &markup);
    markup.read("width", width);
    markup.read("endWidth", endWidth);
    markup.read("time", time);
    markup.read("endColour", endColour);
}

void Trail::lateUpdate() {
    constexpr float leastStep = 0.01f;
    std::erase_if(points_, [&](const Point& point) { return Time::now() > point.passedAt + time; });
    const Vec2 here = object().worldPosition();
    // At rest nothing is added, so the points run out; the empty list then takes one, too few to
    // paint.
    if (points_.empty() || glm::distance(here, points_.back().position) > leastStep) {
        points_.push_back({here, Time::now()});
    }
}

void Trail::paint(Painter& painter) const {
    if (points_.size() < 2) return;
    painter.useWorldSpace();
    const SpriteFrame plain;
    const SpriteFrame& frame = sprite ? *sprite : plain;
    const float scale = std::abs(object().worldScale().x);
    const auto edgesAt = [&](std::size_t i) {
        // Measured between both neighbours, so that the ribbon turns evenly at a bend.
        const Vec2 along = points_[std::min(i + 1, points_.size() - 1)].position - points_[i > 0 ? i - 1 : 0].position;
        const float age = std::min(1.f, static_cast<float>(Time::now() - points_[i].passedAt) / time);
        // With the default widths and time, a point 0.15 s old has age 0.5: 0.1 wide at scale 1.
        const Vec2 across = direction(angleOf(along) + 90) * std::lerp(width, endWidth, age) * scale / 2.f;
        const Rgba colour = mix(tint, endColour.value_or(tint.withAlpha(0)), age);
        return std::pair{Corner{points_[i].position - across, frame.texelAt({1 - age, 0}), colour},
                         Corner{points_[i].position + across, frame.texelAt({1 - age, 1}), colour}};
    };
    auto behind = edgesAt(0);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        const auto ahead = edgesAt(i);
        painter.draw(frame.page, std::array{behind.first, ahead.first, ahead.second, behind.second});
        behind = ahead;
    }
}

}  // namespace engine
