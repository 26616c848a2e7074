#include "drive/finger.h"

#include "core/touch_gate.h"
#include "core/window_transition.h"
#include "drive/commands.h"
#include "engine/input/picking.h"
#include "engine/render/camera.h"
#include "engine/render/stage.h"
#include "engine/ui/widget.h"

namespace puffmere::driver {
namespace {

// A screen takes touches some moments after it appears (the booster screen, the map after its popups), and again some
// moments after a press.
constexpr float longestArrival = 2;

bool related(const Object& a, const Object& b) { return a.isWithin(b) || b.isWithin(a); }

bool isNamed(const Object& object, std::string_view nameOrPath) {
    return nameOrPath.ends_with(object.name) && ("/" + object.path()).ends_with(fmt::format("/{}", nameOrPath));
}

constexpr std::string_view heldBack = "takes no touches yet: the screen is closed to them for a moment";

// The game's controls ask the touch gate before they act. One that is closed for a moment, as it is while a screen
// arrives, holds them back; one closed until further notice leaves only the controls that do not ask it, such as a
// lesson's button or the sheet that skips a finale.
bool isHeldBack() { return touchGate().isReopening(); }

// A popup's box and buttons grow in from nothing, and what is touched then may not be there to take it.
bool isArriving(const Object& object) {
    for (const Object* holder = &object; holder; holder = holder->parent())
        if (const auto* transition = holder->tryGet<WindowTransition>()) return transition->isOpening();
    return false;
}

}  // namespace

void touch(Vec2 point) { drag(point, point, Time::step); }

void drag(Vec2 from, Vec2 to, float realSeconds) {
    Input::feedDown(from);
    Application::step();
    const long frames = std::max(std::lround(realSeconds / Time::step), 1L);
    for (long frame = 1; frame <= frames; ++frame) {
        Input::feedMove(from + (to - from) * (float(frame) / float(frames)));
        Application::step();
    }
    Input::feedUp(to);
    Application::step();
}

Vec2 centreOf(Object& object) {
    if (const auto* collider = object.tryGet<Collider>())
        return viewOf(object).worldToScreen(collider->worldBox().centre());
    return screenRect(object).centre();
}

std::string obstacleTo(Object& object) {
    const Vec2 point = centreOf(object);
    if (!screenClip(object).contains(point)) return "is off screen";

    const bool isWidget = object.tryGet<Widget>();
    if (const Widget* widget = Widget::at(point)) {
        const bool reached = isWidget ? widget->object().isWithin(object) : related(widget->object(), object);
        if (!reached) return "is covered by " + widget->object().path();
    } else if (isWidget) {
        return "takes no touches now";
    } else if (const auto picked = pick(viewOf(object).screenToWorld(point), 1u << object.effectiveLayer());
               picked && !related(*picked, object)) {
        return "is covered by " + picked->path();
    }
    return isHeldBack() || isArriving(object) ? std::string(heldBack) : "";
}

std::string widgetAt(Vec2 point) {
    const Widget* widget = Widget::at(point);
    return widget ? widget->object().path() : "";
}

void tap(std::string_view nameOrPath) {
    std::string problem;
    std::optional<Vec2> target;
    const auto findTarget = [&] {
        problem = fmt::format("no active object is named {}", nameOrPath);
        for (const Staged& staged : stageObjects()) {
            if (!isNamed(*staged.object, nameOrPath)) continue;
            const std::string obstacle = obstacleTo(*staged.object);
            if (obstacle.empty()) return target.emplace(centreOf(*staged.object)), true;
            problem = staged.object->path() + " " + obstacle;
        }
        return false;
    };
    if (!Application::runUntil(findTarget, longestArrival)) fail("{}", problem);
    touch(*target);
}

}  // namespace puffmere::driver
