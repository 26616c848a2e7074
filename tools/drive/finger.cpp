#include "drive/finger.h"

#include "app/core/touch_gate.h"
#include "drive/commands.h"
#include "engine/input/picking.h"
#include "engine/render/camera.h"
#include "engine/render/stage.h"
#include "engine/ui/widget.h"

namespace puffmere::driver {
namespace {

// A screen takes touches some moments after it appears: the booster screen, or the map after its popups.
constexpr float longestArrival = 3;

bool related(const Object& a, const Object& b) { return a.isWithin(b) || b.isWithin(a); }

// The game's buttons ask the touch gate before they act. One that is closed for a moment, as it is while a screen
// arrives, holds them back; one closed until further notice leaves only the controls that do not ask it, such as a
// lesson's button or the sheet that skips a finale, and those are for the caller to know.
bool isHeldBack() { return touchGate().isReopening(); }

bool isNamed(const Object& object, std::string_view nameOrPath) {
    return nameOrPath.ends_with(object.name) && ("/" + object.path()).ends_with(fmt::format("/{}", nameOrPath));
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
    if (isHeldBack()) return "takes no touches yet: the screen is closed to them for a moment";

    const bool isWidget = object.tryGet<Widget>();
    if (const Widget* widget = Widget::at(point)) {
        const bool reached = isWidget ? widget->object().isWithin(object) : related(widget->object(), object);
        return reached ? "" : "is covered by " + widget->object().path();
    }
    if (isWidget) return "takes no touches now";

    const auto picked = pick(viewOf(object).screenToWorld(point), 1u << object.effectiveLayer());
    return !picked || related(*picked, object) ? "" : "is covered by " + picked->path();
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
