#include "engine/ui/widget.h"

namespace engine {

REGISTER_COMPONENT(Blocker);

void Widget::configure(const Markup& markup) { markup.read("padding", padding); }

// PENDING(engine)
Widget* Widget::at(Vec2) { return nullptr; }
bool Widget::holds(Vec2) const { return false; }
Vec2 Widget::localPoint(Vec2 screenPoint) const { return screenPoint; }

}  // namespace engine
