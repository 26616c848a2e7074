/*
 * Queues what is fed in as closures and runs them in order at the next dispatch. One Finger keeps
 * the touch between events: a press picks the widget under it, a move may hand the touch from that
 * widget to a draggable one, and a lift ends the drag or the press. At each step the widget is
 * told before the listeners.
 */
#include "engine/input/input.h"

#include <functional>
#include <vector>

#include "engine/core/run_state.h"
#include "engine/core/time.h"
#include "engine/scene/lifecycle.h"
#include "engine/ui/widget.h"

namespace engine {
namespace {

// Pixels that the finger may stray before a touch is a drag.
constexpr float tapSlop = 12;
// Real seconds from the lift of one tap to the press of the next.
constexpr double quickTapGap = 0.3;

// Climbs from the touched widget's object through its parents, so a widget that wants drags also
// gets those that begin on its descendants. Null if none is found.
Widget* nearestDraggable(const Widget* touched) {
    for (const Object* object = touched ? &touched->object() : nullptr; object; object = object->parent())
        for (const auto& component : object->components())
            if (auto* widget = dynamic_cast<Widget*>(component.get()); widget && widget->live() && widget->wantsDrags())
                return widget;
    return nullptr;
}

class Finger {
public:
    bool down = false;
    Touch touch;

    void press(Vec2 position) {
        if (down) return;
        const double now = Time::now(Clock::Real);
        // touch.start is still that of the previous touch here, so this must come before `touch`
        // is replaced. A press within 0.3 seconds and 24 pixels raises taps from 1 to 2, then to
        // 3.
        const bool again = now - lastTapAt_ <= quickTapGap && glm::distance(position, touch.start) <= 2 * tapSlop;
        pressed_ = Widget::at(position);
        touch = {
            .position = position, .start = position, .taps = again ? touch.taps + 1 : 1, .onWidget = bool(pressed_)};
        down = true;
        strayed_ = false;
        downAt_ = now;
        tell(pressed_, &Widget::onPress);
        Input::touchDown.raise(touch);
    }

    void move(Vec2 position) {
        if (position == touch.position) return;
        // Done even with the finger up, so that pointer() keeps up; no event is raised then.
        follow(position);
        if (!down) return;
        // Straying is remembered until the next press: a finger that goes 13 pixels away and comes
        // back is still no tap.
        if (!strayed_ && glm::distance(position, touch.start) > tapSlop) {
            strayed_ = true;
            dragged_ = nearestDraggable(pressed_.get());
            // Emptying pressed_ as the drag takes over means the widget is released once and gets
            // no click on lifting. With no draggable widget it stays pressed and can still be
            // clicked.
            if (dragged_) tell(std::exchange(pressed_, {}), &Widget::onRelease);
        }
        tell(dragged_, &Widget::onDrag);
        Input::touchMoved.raise(touch);
    }

    void lift(Vec2 position) {
        move(position);
        if (!std::exchange(down, false)) return;
        // The move above has already taken up the position, so the delta becomes zero for the
        // calls that follow, and the duration is brought up to date.
        follow(position);
        const Ref<Widget> pressed = std::exchange(pressed_, {});
        tell(std::exchange(dragged_, {}), &Widget::onDragEnd);
        tell(pressed, &Widget::onRelease);
        // Tested again after onRelease, since that call may have removed the widget. A click also
        // needs the finger to lift over the same widget that it pressed.
        if (pressed && Widget::at(position) == pressed.get()) tell(pressed, &Widget::onClick);
        Input::touchUp.raise(touch);
        if (strayed_) return;
        lastTapAt_ = Time::now(Clock::Real);
        Input::tapped.raise(touch);
    }

private:
    void follow(Vec2 position) {
        touch.delta = position - std::exchange(touch.position, position);
        touch.duration = static_cast<float>(Time::now(Clock::Real) - downAt_);
    }

    void tell(const Ref<Widget>& widget, void (Widget::*step)(const Touch&)) const {
        if (widget && widget->live()) guarded(&widget->object(), [&] { (*widget.*step)(touch); });
    }

    Ref<Widget> pressed_;
    Ref<Widget> dragged_;
    bool strayed_ = false;
    double downAt_ = 0;
    // Before any tap, so that a press at real time 0 is not taken for a second one.
    double lastTapAt_ = -1;
};

Finger finger;
std::vector<std::function<void()>> fed;

const StartsOver inputStartsOver{[] {
                                     finger = Finger();
                                     fed.clear();
                                 },
                                 Reach::Process};

}  // namespace

bool Input::touching() { return finger.down; }
Vec2 Input::pointer() { return finger.touch.position; }

void Input::feedDown(Vec2 position) {
    fed.emplace_back([=] { finger.press(position); });
}
void Input::feedMove(Vec2 position) {
    fed.emplace_back([=] { finger.move(position); });
}
void Input::feedUp(Vec2 position) {
    fed.emplace_back([=] { finger.lift(position); });
}
void Input::feedKey(Key key) {
    fed.emplace_back([=] { keyPressed.raise(key); });
}
void Input::feedText(std::string utf8) {
    fed.emplace_back([text = std::move(utf8)] { textTyped.raise(text); });
}
void Input::feedWheel(Vec2 position, float notches) {
    fed.emplace_back([=] {
        // Looked up at dispatch and not when fed, so that the effects of earlier events in the
        // queue count.
        if (Widget* widget = nearestDraggable(Widget::at(position))) widget->onWheel(notches);
    });
}

void Input::dispatch() {
    if (fed.empty()) return;
    // The queue is emptied before the first event runs: what a handler feeds goes into a new one
    // and waits for the next dispatch, and the loop's own list does not change under it.
    for (const auto& event : std::exchange(fed, {})) guarded(nullptr, event);
}

}  // namespace engine
