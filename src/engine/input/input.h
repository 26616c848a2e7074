// The one finger, the wheel and the keys. The window or the driver feeds them in; the next frame hands them on, first
// to the canvas's widgets and then, as gestures, to whoever listens. Screen points are pixels from the top left.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {

class Object;

enum class Key { Back, Enter, Backspace };

struct Touch {
    Vec2 position{0};
    Vec2 start{0};          // where the finger went down
    Vec2 delta{0};          // since the last event
    float duration = 0;     // real seconds since it went down
    int taps = 1;           // 2 for the second of two quick taps, and so on
    bool onWidget = false;  // it went down on a widget or blocker of a canvas
};

class Input {
public:
    static inline Event<const Touch&> touchDown;
    static inline Event<const Touch&> touchMoved;
    static inline Event<const Touch&> touchUp;
    // After touchUp, if the finger hardly moved.
    static inline Event<const Touch&> tapped;
    static inline Event<Key> keyPressed;
    static inline Event<const std::string&> textTyped;

    static bool touching();
    static Vec2 pointer();

    static void feedDown(Vec2 position);
    static void feedMove(Vec2 position);
    static void feedUp(Vec2 position);
    // Notches; positive is away from the user.
    static void feedWheel(Vec2 position, float notches);
    static void feedKey(Key key);
    static void feedText(std::string utf8);

    // The frame's first step.
    static void dispatch();
};

}  // namespace engine
