/*
 * Closes and opens the gate together with the rotation lock. A timed release is a named call on
 * the controller.
 */
#include "core/touch_gate.h"

#include "core/game_controller.h"
#include "core/rotation_lock.h"

namespace puffmere {
namespace {

constexpr std::string_view release = "EnableTouchAfterDelay";

}  // namespace

TouchGate& touchGate() {
    static PerRun<TouchGate> gate;
    return *gate;
}

bool TouchGate::isReopening() const { return !open_ && controller().hasCall(release); }

void TouchGate::DisableTouchForDelay(float seconds) {
    // Comes first because it cancels pending releases by name, which would include the one
    // scheduled next.
    DisableTouch();
    controller().afterReal(seconds, [this] { EnableTouch(); }, release);
}

void TouchGate::DisableTouch() {
    controller().cancelCalls(release);
    open_ = false;
    RotationLock::lock();
}

void TouchGate::EnableTouch() {
    open_ = true;
    RotationLock::unlock();
}

}  // namespace puffmere
