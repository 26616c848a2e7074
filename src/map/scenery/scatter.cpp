/*
 * Plants props by trial and error and draws them as plain quads. For each attempt sow draws a
 * sprite, a size and a place, and fits turns it down if it crowds an earlier prop, a landmark or
 * the road. The outcome depends on the order of the random draws, so a change to that order
 * replants every episode.
 */
#include "map/scenery/scatter.h"

#include "engine/core/markup.h"
#include "engine/render/atlas.h"
#include "engine/render/painter.h"

namespace puffmere {
namespace {

constexpr float roadClearance = 32;
constexpr float smallest = 0.78f;

// Whether a point lies within the oval. One beyond the box around it, as most are, is not measured.
bool withinOval(Vec2 offset, Vec2 radii) {
    if ((radii.x > 0 && std::abs(offset.x) >= radii.x) || (radii.y > 0 && std::abs(offset.y) >= radii.y)) return false;
    return glm::length(offset / radii) < 1;
}

}  // namespace

REGISTER_COMPONENT(Scatter);

void Scatter::configure(const Markup& markup) {
    Graphic::configure(markup);
    const auto framesOf = [&](std::string_view attribute) {
        std::vector<const SpriteFrame*> frames;
        for (const std::string& name : markup.get<std::vector<std::string>>(attribute))
            if (const SpriteFrame* frame = atlas::require(name, &markup)) frames.push_back(frame);
        return frames;
    };
    storeys_ = {framesOf("sprites"), framesOf("undergrowth")};
    markup.read("tries", tries_);
    markup.read("spacing", spacing_);
}

void Scatter::sow(Random& random, std::span<const Vec2> road, std::span<const Rect> taken) {
    props_.clear();
    const Rect field = object().rect();
    for (const auto& sprites : storeys_) {
        // Counts attempts, not props: a rejected one is not made up for, so a crowded field ends
        // up with fewer.
        for (int attempt = 0; attempt < tries_ && !sprites.empty(); ++attempt) {
            const SpriteFrame* frame = random.pick(sprites);
            const Vec2 size = frame->size * random.range(smallest, 1.f);
            // Only the height is kept inside the field. In one from 0 to 600 a prop 80 high has
            // its centre between 40 and 560, while at the sides it may hang over by half its
            // width.
            const Vec2 centre{random.range(field.min.x, field.max.x),
                              random.range(field.min.y + size.y / 2, field.max.y - size.y / 2)};
            const Rect area = Rect::around(centre, size);
            // The flip is drawn only for a prop that fits, so a change to the rules in fits shifts
            // the later draws too.
            if (fits(area, road, taken)) props_.push_back({frame, area, random.chance(0.5f)});
        }
    }
    // Bottom edges of 40, 200 and 120 are ordered 200, 120, 40, so that lower props are drawn over
    // those behind them.
    std::ranges::stable_sort(props_, std::greater{}, [](const Prop& prop) { return prop.area.min.y; });
}

bool Scatter::fits(const Rect& area, std::span<const Vec2> road, std::span<const Rect> taken) const {
    // Props are kept in this object's own coordinates. The road and the landmarks are not, so its
    // position is taken off theirs below.
    const Vec2 centre = area.centre(), radii = area.size() / 2.f, offset = object().position;
    const auto crowds = [&](const Prop& other) {
        // Half widths of 40 and 30 touch at 70; a spacing of 0.8 lets the two stand 56 apart.
        return withinOval(other.area.centre() - centre, (radii + other.area.size() / 2.f) * spacing_);
    };
    const auto covers = [&](const Rect& other) {
        // Only 0.8 of the prop's radii count, so it may reach a little way into a landmark's oval.
        return withinOval(other.centre() - offset - centre, radii * 0.8f + other.size() / 2.f);
    };
    const auto blocks = [&](Vec2 point) { return withinOval(point - offset - centre, radii + roadClearance); };
    return std::ranges::none_of(props_, crowds) && std::ranges::none_of(taken, covers) &&
           std::ranges::none_of(road, blocks);
}

void Scatter::paint(Painter& painter) const {
    for (const Prop& prop : props_) {
        if (!painter.canSee(prop.area)) continue;
        const float left = prop.flipped ? 1 : 0;
        const Rect texels{prop.frame->texelAt({left, 0}), prop.frame->texelAt({1 - left, 1})};
        painter.draw(prop.frame->page, quad(prop.area, texels, tint, tint));
    }
}

}  // namespace puffmere
