// The base of every component that places its object for the shape of the screen.
#pragma once

#include "layout/orientation_detector.h"

namespace puffmere {

// Lays out when enabled and after every change of the screen while enabled; with a delay, that much later.
class Layout : public Component {
public:
    virtual void layOut() = 0;

protected:
    // Once, for remembering how the template has placed the object.
    virtual void rememberDesign() {}
    void onCreate() final;
    void onEnable() override { request(); }

    float delay = 0;

private:
    void request();
};

// The distances of a rectangle's lower left and upper right corners from its anchors.
struct Offsets {
    Vec2 min{0};
    Vec2 max{0};
};
Offsets offsetsOf(const Object& object);
void setOffsets(Object& object, const Offsets& offsets);

}  // namespace puffmere
