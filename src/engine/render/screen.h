// The surface that the game lays itself out on, in pixels. It follows the window, except that it does not turn while
// rotation is locked; the picture is then letterboxed.
#pragma once

#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {

inline constexpr Vec2 designSize{640, 960};
inline constexpr float designPixelsPerUnit = 96;

class Screen {
public:
    // Raised when size() has changed, after the canvases have been fitted to it.
    static inline Event<> resized;
    static inline float dpi = 96;

    static Vec2 size() { return size_; }
    static int width() { return static_cast<int>(size_.x); }
    static int height() { return static_cast<int>(size_.y); }
    static float aspect() { return size_.x / size_.y; }
    static bool landscape() { return size_.x > size_.y; }
    static Rect rect() { return {{0, 0}, size_}; }

    static void setRotationLocked(bool locked);
    static bool rotationLocked() { return rotationLocked_; }
    // Swaps width and height and locks rotation, for holding one orientation whatever the window does.
    static void turn();

    static void setWindowSize(Vec2 pixels);
    static Vec2 windowSize() { return windowSize_; }
    // The part of the window that shows the screen.
    static Rect pictureArea();
    static Vec2 fromWindow(Vec2 windowPoint);

    // The design size, unlocked; for a new process-wide run (run_state.h).
    static void startOver();

private:
    static void followWindow();

    static inline Vec2 size_ = designSize;
    static inline Vec2 windowSize_ = designSize;
    static inline bool rotationLocked_ = false;
};

}  // namespace engine
