/*
 * Turns a progress from 0 to 1 into an eased share, through a table of curves indexed by Ease. The
 * basic functions are the "in" forms, and the out and inOut templates derive the other two from
 * them. eased reads the table by position, parseValue searches it by name, and easedSpan samples
 * it through eased to learn how far each curve overshoots.
 */
#include "engine/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/math.h"

namespace engine {
namespace {

using Curve = float (*)(float);

float quad(float t) { return t * t; }
float cubic(float t) { return t * t * t; }
float quart(float t) { return quad(quad(t)); }
float quint(float t) { return quart(t) * t; }
float sine(float t) { return 1 - std::cos(t * pi / 2); }
float expo(float t) { return std::exp2(10 * (t - 1)); }
float circ(float t) { return 1 - std::sqrt(1 - t * t); }
// The two factors differ by 1, so the curve ends at 1. It first dips below 0, to about -0.1 near t
// = 0.42; softBack dips to about -0.06.
float back(float t) { return t * t * (2.70158f * t - 1.70158f); }
float softBack(float t) { return t * t * (2.30158f * t - 1.30158f); }
float elastic(float t) { return -expo(t) * std::sin((t - 1.075f) * 2 * pi / 0.3f); }
float linear(float t) { return t; }

// Four parabolas, joined where they touch 0: at `fall` 1, 2 and 2.5. Each height is the square of
// its arc's half width, which makes them meet. At t = 0.5, `fall` is 1.375 and the result 0.25 -
// 0.125 * 0.125, about 0.234.
float bounce(float t) {
    const float fall = (1 - t) * 2.75f;
    const auto arc = [fall](float middle, float height) { return height - quad(fall - middle); };
    if (fall < 1) return arc(0, 1);
    if (fall < 2) return arc(1.5f, 0.25f);
    return fall < 2.5f ? arc(2.25f, 0.0625f) : arc(2.625f, 0.015625f);
}

float spring(float t) {
    return (std::sin(t * pi * (0.2f + 2.5f * cubic(t))) * std::pow(1 - t, 2.2f) + t) * (1 + 1.2f * (1 - t));
}

// The curve turned half round, so that it slows down at the end: out of quad at 0.25 is 1 - 0.75 *
// 0.75 = 0.4375.
template <Curve in>
float out(float t) {
    return 1 - in(1 - t);
}

// Runs the curve at double pace in the first half and its mirror image in the second: quad gives
// 0.125 at 0.25 and 0.875 at 0.75.
template <Curve in>
float inOut(float t) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

// A row's position is its Ease value. The static_assert compares only the counts, so a new curve
// must take the same place in the enum and in the table.
struct Row {
    std::string_view name;
    Curve curve;
};

// In the order of Ease.
// clang-format off
constexpr auto curves = std::to_array<Row>({
    {"inQuad", quad}, {"outQuad", out<quad>}, {"inOutQuad", inOut<quad>},
    {"inCubic", cubic}, {"outCubic", out<cubic>}, {"inOutCubic", inOut<cubic>},
    {"inQuart", quart}, {"outQuart", out<quart>}, {"inOutQuart", inOut<quart>},
    {"inQuint", quint}, {"outQuint", out<quint>}, {"inOutQuint", inOut<quint>},
    {"inSine", sine}, {"outSine", out<sine>}, {"inOutSine", inOut<sine>},
    {"inExpo", expo}, {"outExpo", out<expo>}, {"inOutExpo", inOut<expo>},
    {"inCirc", circ}, {"outCirc", out<circ>}, {"inOutCirc", inOut<circ>},
    {"linear", linear}, {"spring", spring},
    {"inBounce", bounce}, {"outBounce", out<bounce>}, {"inOutBounce", inOut<bounce>},
    {"inBack", back}, {"outBack", out<back>}, {"inOutBack", inOut<back>},
    {"inElastic", elastic}, {"outElastic", out<elastic>}, {"inOutElastic", inOut<elastic>},
    {"outBackSoft", out<softBack>},
});
// clang-format on
static_assert(curves.size() == static_cast<size_t>(Ease::OutBackSoft) + 1);

}  // namespace

float eased(Ease ease, float progress) {
    // The ends are answered without the curve, since expo(0) is 2 to the power -10 and not 0, and
    // circ and spring have no real value beyond 1.
    if (progress <= 0 || progress >= 1) return std::clamp(progress, 0.f, 1.f);
    return curves[static_cast<size_t>(ease)].curve(progress);
}

Span easedSpan(Ease ease, float from, float to) {
    // How far each curve reaches below 0 and above 1, found once: fine enough that no overshoot's peak lies between two
    // samples by a share worth a size of a letter.
    static const auto reaches = [] {
        constexpr int samples = 1024;
        std::array<Span, curves.size()> found{};
        for (std::size_t curve = 0; curve < curves.size(); ++curve) {
            Span& reach = found[curve] = {0, 1};
            for (int sample = 1; sample < samples; ++sample) {
                const float share = eased(static_cast<Ease>(curve), static_cast<float>(sample) / samples);
                reach = {std::min(reach.least, share), std::max(reach.most, share)};
            }
        }
        return found;
    }();
    const Span reach = reaches[static_cast<std::size_t>(ease)];
    // With `to` below `from` the two swap places, hence the min and max: from 10 to 0 on a curve
    // reaching from -0.1 to 1 gives 11 and 0.
    const float one = from + (to - from) * reach.least, other = from + (to - from) * reach.most;
    return {std::min(one, other), std::max(one, other)};
}

// The name must match exactly; an unknown one leaves `value` as it was.
bool parseValue(std::string_view text, Ease& value) {
    const auto* found = std::ranges::find(curves, text, &Row::name);
    if (found == curves.end()) return false;
    value = static_cast<Ease>(found - curves.begin());
    return true;
}

}  // namespace engine
