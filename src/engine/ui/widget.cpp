#include "engine/ui/widget.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>

#include "engine/render/camera.h"
#include "engine/render/stage.h"

namespace engine {

REGISTER_COMPONENT(Blocker);

void Widget::configure(const Markup& markup) { markup.read("padding", padding); }

namespace {

// Whether a component is a widget follows from its class alone: a touch asks it of every component on the screen, and
// a cast that fails walks the class's bases and compares their names.
bool isWidget(const Component& component) {
    // By the address of its class's record, which never moves: a class with two records takes two entries.
    static std::unordered_map<const std::type_info*, bool> known;
    const auto [found, added] = known.try_emplace(&typeid(component), false);
    if (added) found->second = dynamic_cast<const Widget*>(&component) != nullptr;
    return found->second;
}

bool holdsWidget(const Object& object) {
    return std::ranges::any_of(object.components(), [](const auto& component) { return isWidget(*component); });
}

}  // namespace

Widget* Widget::at(Vec2 screenPoint) {
    // Only the objects that hold a widget are put in order, which is most of the cost of a touch.
    for (const CanvasObject& candidate : canvasObjectsFrontToBack(holdsWidget)) {
        if (!candidate.clip.contains(screenPoint)) continue;
        for (const auto& component : candidate.object->components())
            if (auto* widget = dynamic_cast<Widget*>(component.get());
                widget && widget->live() && widget->holds(screenPoint))
                return widget;
    }
    return nullptr;
}

bool Widget::holds(Vec2 screenPoint) const {
    if (object().worldTransform().determinant() == 0) return false;
    const Rect area = object().rect();
    return Rect{area.min - padding, area.max + padding}.contains(localPoint(screenPoint));
}

Vec2 Widget::localPoint(Vec2 screenPoint) const {
    return object().worldTransform().inverse().point(viewOf(*this).screenToWorld(screenPoint));
}

}  // namespace engine
