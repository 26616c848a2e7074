/*
 * Runs an endless gleam: after the delay it fades in, holds and fades out, so one round takes the
 * delay plus 3.85 seconds.
 */
#include "board/setup/glass_shine.h"

namespace puffmere {
namespace {

constexpr float fadeInTime = 0.25f;
constexpr float shineTime = 3;
constexpr float fadeOutTime = 0.6f;

}  // namespace

Routine s_GlassFadeAnimation::shine() {
    for (;;) {
        co_await seconds(delay_);
        fadeTo(object(), 1, fadeInTime).ease(Ease::Linear);
        co_await seconds(fadeInTime + shineTime);
        fadeTo(object(), 0, fadeOutTime).ease(Ease::Linear);
        co_await seconds(fadeOutTime);
    }
}

}  // namespace puffmere
