// The small self-running animations that code adds to an object. The rest, which only templates name, are beside them
// in small_animations.cpp.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// A striped balloon breathes along its stripes. The pulse takes itself off when its object is disabled.
class StripePulse : public Component {
protected:
    explicit StripePulse(Vec2 axis) : axis_(axis) {}
    void onStart() override { start(pulse()); }
    void onDisable() override;

private:
    Routine pulse();

    Vec2 axis_;
};

class scaleH : public StripePulse {
public:
    scaleH() : StripePulse({1, 0}) {}
};

class scaleV : public StripePulse {
public:
    scaleV() : StripePulse({0, 1}) {}
};

// A bomb that is about to go off shudders now and then, through its animator's trigger "readyToBlast".
class CounterAnim : public Component {
protected:
    void onStart() override { start(warn()); }

private:
    Routine warn();
};

}  // namespace puffmere
