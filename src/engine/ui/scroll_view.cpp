/*
 * Scrolls by changing the content's position along one axis; offset, range and overshoot are
 * worked out afresh from the content's bounds, so they follow any change of size. Drags shift the
 * content directly, while the wheel only adds velocity. Once a frame lateUpdate either measures
 * the velocity of a drag or lets coast spend it, then raises `scrolled` if the content has moved.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float keptPerSecond = 0.05f;  // of the velocity, while coasting
constexpr float restingSpeed = 4;
constexpr float springRate = 14;
constexpr float stretchResistance = 0.35f;
constexpr float wheelReach = 0.2f;  // of the view, for one notch

}  // namespace

REGISTER_COMPONENT(ScrollView);

void ScrollView::configure(const Markup& markup) {
    Widget::configure(markup);
    markup.read("content", contentPath_);
    markup.read("axis", axis, {{"horizontal", Axis::Horizontal}, {"vertical", Axis::Vertical}});
    markup.read("elastic", elastic);
    markup.read("interactable", interactable);
}

void ScrollView::onCreate() {
    content_ = child(contentPath_);
    lastPosition_ = content_->position[index()];
}

// A drag cut off here ends without `dragEnded`, and a later onDragEnd finds nothing to report.
void ScrollView::onDisable() {
    dragging_ = false;
    velocity = 0;
}

Rect ScrollView::contentBounds() const {
    Transform inView = content_->localTransform();
    for (const Object* above = content_->parent(); above != &object(); above = above->parent())
        inView = above->localTransform() * inView;
    return inView.bounds(content_->rect());
}

float ScrollView::range() const {
    return std::max(contentBounds().size()[index()] - object().rect().size()[index()], 0.f);
}

// Content that is shorter than the view rests at its top or left.
float ScrollView::offset() const {
    const Rect view = object().rect();
    const Rect bounds = contentBounds();
    // Vertically the tops are compared: in a view 100 high, content 300 high gives 200 with the
    // tops level and 0 with the bottoms level.
    return axis == Axis::Horizontal ? view.min.x - bounds.min.x : view.max.y - bounds.max.y + range();
}

void ScrollView::setOffset(float wanted) {
    // Moving the content forward lowers the offset, hence present minus wanted.
    shift(offset() - std::clamp(wanted, 0.f, range()));
    velocity = 0;
}

// The shift that would bring the content back within its ends.
float ScrollView::overshoot() const {
    const float at = offset();
    return at - std::clamp(at, 0.f, range());
}

void ScrollView::shift(float distance) { content_->position[index()] += distance; }

void ScrollView::onDrag(const Touch& touch) {
    if (!interactable) return;
    if (!std::exchange(dragging_, true)) dragBegan.raise();
    const float distance = (localPoint(touch.position) - localPoint(touch.position - touch.delta))[index()];
    // Opposite signs mean the drag pulls further past an end: 10 units then move it 3.5.
    shift(overshoot() * distance < 0 ? distance * stretchResistance : distance);
    if (!elastic) shift(overshoot());
}

void ScrollView::onDragEnd(const Touch&) {
    if (std::exchange(dragging_, false)) dragEnded.raise();
}

// A notch is a push that coasts to a stop, so the wheel feels like a short fling.
void ScrollView::onWheel(float notches) {
    const float reach = object().rect().size()[index()] * wheelReach * (axis == Axis::Vertical ? -notches : notches);
    if (velocity * reach < 0) velocity = 0;
    // Speed decaying this way covers velocity / -log(keptPerSecond) in all, so this gives the push
    // that covers `reach`: 100 units need about 300 a second.
    velocity -= reach * std::log(keptPerSecond);
}

void ScrollView::coast() {
    shift(velocity * Time::step);
    velocity *= std::pow(keptPerSecond, Time::step);
    if (const float back = overshoot(); back != 0) {
        // The last half unit is closed in one step, as the spring alone would only creep towards
        // the end.
        const bool springs = elastic && std::abs(back) > 0.5f;
        shift(springs ? back * springRate * Time::step : back);
        if (velocity * back < 0) velocity *= springs ? 0.6f : 0.f;
    }
    if (std::abs(velocity) < restingSpeed) velocity = 0;
}

void ScrollView::lateUpdate() {
    // A reference, so the comparison below sees what coast has just moved.
    const float& position = content_->position[index()];
    if (dragging_)
        velocity = std::lerp(velocity, (position - lastPosition_) / Time::step, 0.4f);
    else
        coast();
    if (std::exchange(lastPosition_, position) != position) scrolled.raise();
}

}  // namespace engine
