// Easing curves.
#pragma once

#include <string_view>

namespace engine {

enum class Ease {
    // clang-format off
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    Linear, Spring,
    InBounce, OutBounce, InOutBounce,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    OutBackSoft,
    // clang-format on
};

// Maps progress from 0 to 1 onto the curve, which starts at exactly 0 and ends at exactly 1.
float eased(Ease ease, float progress);

// The least and the most that a tween from one value to another passes through, overshoots included.
struct Span {
    float least, most;
};
Span easedSpan(Ease ease, float from, float to);

// In content files a curve goes by its name with a small first letter: "outBack".
bool parseValue(std::string_view text, Ease& value);

}  // namespace engine
