/*
 * Shows earned points as a number that pops up, rises and shrinks away. makeScoreDigits prepares
 * the digits for it from the same effect, easings and starting size, so a change to these
 * constants reaches both.
 */
#include "board/objectives/score_text.h"

#include "board/effects.h"
#include "board/game_process.h"
#include "engine/render/text.h"

namespace puffmere {
namespace {

constexpr Vec3 startOffset{0, 0.2f, -8};
constexpr Vec2 rise{0, 0.8f};
constexpr float riseTime = 0.65f;
constexpr float lingerTime = 0.1f;
constexpr float popTime = 0.18f;
// It pops up from a smaller size and shrinks away.
constexpr float popFrom = 0.4f;
constexpr Ease popEase = Ease::OutBack;
constexpr Ease fadeEase = Ease::InQuad;

constexpr std::string_view digits = "0123456789";

constexpr Rgba ink(float red, float green, float blue) { return {fValue(red), fValue(green), fValue(blue), 1}; }

struct Ink {
    Rgba top;
    Rgba outline;
};

// Looked up by colour, so the rows must stay in the order in which PerColour counts the colours.
constexpr PerColour<Ink> inks{{{
    {ink(233, 230, 228), ink(35, 46, 63)},
    {ink(146, 204, 255), ink(7, 48, 86)},
    {ink(255, 187, 137), ink(83, 39, 4)},
    {ink(205, 170, 255), ink(59, 13, 125)},
    {ink(252, 255, 127), ink(50, 51, 3)},
    {ink(112, 247, 112), ink(2, 67, 2)},
    {ink(255, 115, 111), ink(111, 21, 5)},
    {ink(255, 147, 254), ink(106, 11, 97)},
}}};

}  // namespace

// The number lives for 0.75 seconds. It rises for 0.65, popping up from 0.4 of its size in the
// first 0.18, and the shrinking fills the last 0.1, so it reaches zero just as the effect's time
// is up.
void scoreAnim(int score, Vec2 worldPosition, Colour colour) {
    Object& scoreTxt =
        spawnEffect("Effects/ScoreText", Vec3(worldPosition, 0) + startOffset, {}, riseTime + lingerTime);
    Text& text = scoreTxt.get<Text>();
    text.setText(score);
    text.gradient = {inks[colour].top, Rgba{}};
    text.outline = inks[colour].outline;

    moveBy(scoreTxt, rise, riseTime).ease(Ease::Linear);
    scaleTo(scoreTxt, popFrom, popTime).reversed().ease(popEase);
    scaleTo(scoreTxt, 0.f, lingerTime).delay(riseTime).ease(fadeEase);
}

void makeScoreDigits() {
    // Built and let go in this frame, and never drawn: the pool of numbers is the game's.
    Object& scoreTxt = instantiate("Effects/ScoreText", gameProcess()._Temp);
    scoreTxt.setWorldPosition(startOffset);
    Text& text = scoreTxt.get<Text>();
    text.outline = inks[Colour::Any].outline;
    // The sizes that the number passes through, not just its end points: OutBack overshoots, so
    // the largest letter needed is above full size, while the fade goes down to 0.
    const Span pop = easedSpan(popEase, popFrom, 1), fade = easedSpan(fadeEase, 1, 0);
    text.makeLetters(std::min(pop.least, fade.least), std::max(pop.most, fade.most), digits);
    scoreTxt.destroy();
}

}  // namespace puffmere
