// The one switch that every button and tap tests before it acts. While it is closed the screen does not rotate either.
#pragma once

namespace puffmere {

// The last call wins: a short lock cuts a long or an untimed one short, and several popups rely on that.
class TouchGate {
public:
    static constexpr float usualLock = 0.6f;

    bool isTouchAvailable() const { return open_; }
    // Closed for a moment, and opening by itself: a screen that has just appeared, or a button just pressed.
    bool isReopening() const;

    // In real time, so a frozen level does not hold it.
    void DisableTouchForDelay(float seconds = usualLock);
    void DisableTouch();
    // Leaves a pending timed release in place.
    void EnableTouch();

private:
    bool open_ = true;
};

TouchGate& touchGate();

}  // namespace puffmere
