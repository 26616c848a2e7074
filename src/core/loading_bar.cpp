/*
 * Shows the overlay with two fades queued together, the second delayed so that it ends with the
 * duration.
 */
#include "core/loading_bar.h"

namespace puffmere {
namespace {

constexpr float fadeIn = 0.1f;
constexpr float fadeOut = 0.5f;

}  // namespace

REGISTER_COMPONENT(LoadingBar);

void LoadingBar::show(float duration, Look look) {
    if (object().activeSelf()) return;
    object().find("Splash")->setActive(look == Look::Splash);
    object().find("Flight")->setActive(look == Look::Balloons);
    object().show();
    fadeTo(this, 1, fadeIn).realTime();
    // For a duration of 2, the fade-out waits 1.5 seconds and takes the last 0.5.
    fadeTo(this, 0, fadeOut).ease(Ease::Linear).delay(duration - fadeOut).realTime().thenHide();
}

}  // namespace puffmere
