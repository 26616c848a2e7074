// What takes touches on a canvas. A touch goes to the frontmost live widget whose rectangle holds it; pictures and
// texts let it through.
#pragma once

#include "engine/input/input.h"
#include "engine/scene/component.h"

namespace engine {

class Widget : public Component {
public:
    // Widens the rectangle on every side, for a small thing that must be easy to hit.
    float padding = 0;

    // The widget that a touch at this screen point would reach.
    static Widget* at(Vec2 screenPoint);

    bool holds(Vec2 screenPoint) const;
    // A screen point in the space of this widget's object.
    Vec2 localPoint(Vec2 screenPoint) const;

    virtual void onPress(const Touch&) {}
    // The touch ends without a click when it has left the widget or has become an ancestor's drag.
    virtual void onRelease(const Touch&) {}
    virtual void onClick(const Touch&) {}

    // Drags and the wheel go to the nearest widget, from the touched one upwards, that wants them.
    virtual bool wantsDrags() const { return false; }
    virtual void onDrag(const Touch&) {}
    virtual void onDragEnd(const Touch&) {}
    virtual void onWheel(float /*notches*/) {}

protected:
    void configure(const Markup& markup) override;
};

// Swallows the touches on its rectangle, as a popup's dimmer does: <Blocker/>.
class Blocker : public Widget {};

}  // namespace engine
