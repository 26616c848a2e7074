/*
 * Turns a few points into a smooth strip of repeated sprite, and finds places along it. The curve
 * is sampled once, in configure, into evenly spaced points; painting and the placing of buttons
 * both work from those samples, so the buttons stay on the road as drawn. A stop can be asked for
 * only once configure has laid the course.
 */
#include "map/scenery/road.h"

#include "engine/core/markup.h"
#include "engine/render/atlas.h"
#include "engine/render/painter.h"
#include "engine/tween/path.h"

namespace puffmere {
namespace {

// Short enough pieces for bends to look round.
constexpr int piecesPerStretch = 12;

}  // namespace

REGISTER_COMPONENT(Road);

void Road::configure(const Markup& markup) {
    Graphic::configure(markup);
    frame_ = atlas::require(markup.get("sprite"), &markup);
    markup.read("margins", margins_);
    const auto numbers = markup.get<std::vector<float>>("points");
    if (!frame_ || numbers.size() < 4 || numbers.size() % 2 != 0)
        return markup.complain("a road needs a sprite and at least two points");

    std::vector<Vec3> points;
    for (size_t i = 0; i < numbers.size(); i += 2) points.emplace_back(numbers[i], numbers[i + 1], 0);
    const Path path(points);
    length_ = path.length();
    // Rounds to whole stretches, at least one, so the sprite is never cut off at the end. A length
    // of 1000 with a sprite 300 wide gives 3 stretches, 36 pieces and 37 points.
    const int pieces = std::max(static_cast<int>(std::lround(length_ / frame_->size.x)), 1) * piecesPerStretch;
    course_.clear();
    for (int i = 0; i <= pieces; ++i) course_.emplace_back(path.at(static_cast<float>(i) / static_cast<float>(pieces)));
}

Vec2 Road::stop(int index, int count) const {
    // A single button gets share 0 and stands at the first margin; the max keeps it from dividing
    // by zero.
    const float share = static_cast<float>(index) / static_cast<float>(std::max(count - 1, 1));
    // With a length of 1530 and margins of 165, five buttons stand at 165, 465, 765, 1065 and
    // 1365.
    const float distance = std::lerp(margins_[0], length_ - margins_[1], share);
    const float at = std::max(distance / length_, 0.f) * static_cast<float>(course_.size() - 1);
    // Held one short of the last point so that a next one exists. At the very end the mix factor
    // is then 1, which gives the last point itself.
    const size_t before = std::min(static_cast<size_t>(at), course_.size() - 2);
    return glm::mix(course_[before], course_[before + 1], at - static_cast<float>(before));
}

Vec2 Road::halfWidthAt(size_t index) const {
    // The direction runs from the point before to the point after, or one-sided at the ends.
    // Neighbouring pieces use the same edge at their shared point, so no gap opens in a bend.
    const Vec2 along = course_[std::min(index + 1, course_.size() - 1)] - course_[index > 0 ? index - 1 : 0];
    return glm::normalize(Vec2(-along.y, along.x)) * frame_->size.y / 2.f;
}

void Road::paint(Painter& painter) const {
    for (size_t i = 0; i + 1 < course_.size(); ++i) {
        if (!painter.canSee(Rect::around(course_[i], Vec2(2 * frame_->size.y)))) continue;
        const float from = static_cast<float>(i % piecesPerStretch) / piecesPerStretch;
        // Added to rather than wrapped, so the twelfth piece of a stretch ends at 1 and not back
        // at 0.
        const float to = from + 1.f / piecesPerStretch;
        const Vec2 near = halfWidthAt(i), far = halfWidthAt(i + 1);
        const std::array<Corner, 4> corners{{{course_[i] - near, frame_->texelAt({from, 0}), tint},
                                             {course_[i + 1] - far, frame_->texelAt({to, 0}), tint},
                                             {course_[i + 1] + far, frame_->texelAt({to, 1}), tint},
                                             {course_[i] + near, frame_->texelAt({from, 1}), tint}}};
        painter.draw(frame_->page, corners);
    }
}

}  // namespace puffmere
