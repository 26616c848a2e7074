/*
 * Passes a press through the touch gate, locks the gate, gives feedback and then runs the action.
 */
#include "core/press.h"

#include "engine/audio/audio.h"

namespace puffmere {

bool press(Component& owner, Ref<Object> button, Callback action, const Press& how) {
    if (!touchGate().isTouchAvailable()) return false;
    // The gate is locked before the action, so an action run at once finds it closed and may
    // change it.
    if (how.lock == Press::untilReopened)
        touchGate().DisableTouch();
    else
        touchGate().DisableTouchForDelay(how.lock);
    AddButtonTouchEffect(button, how.sound);

    if (!action) return true;
    if (how.delay > 0)
        owner.afterReal(how.delay, std::move(action));
    else
        action();
    return true;
}

void AddButtonTouchEffect(Ref<Object> button, std::string_view sound) {
    audio::play(sound);
    // A button that is still being tweened is not punched again, so quick presses do not pile up.
    if (button && !hasTween(button)) punchScale(button, {-0.5f, 0.5f}, 1).realTime();
}

}  // namespace puffmere
