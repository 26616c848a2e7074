// What keeps a player from reading the texts of a screen, found from the driver's look at them (its `ui`).
#pragma once

#include <string>
#include <vector>

#include "drive/commands.h"

namespace puffmere::sheets {

// Fitting its box is not enough for a text: it must not have shrunk out of sight to do so.
inline constexpr float leastShrinkage = 0.65f;

struct TextFault {
    std::string what;  // "overflows", "shrunk", "off the screen", "off its plate", "overlaps", "missing letters"
    driver::Json text;
    driver::Json other;  // the text that it overlaps, or the plate that it leaves
};

// Each text that does not fit its box or fits it only too small, that runs off the screen or off the picture that
// it stands on, that lies over another one, or that has letters which no font has. A text may run out of a scroll view,
// which shows what scrolls in; one that something covers lies over nothing and off nothing.
std::vector<TextFault> textFaults(const driver::Json& shown, Vec2 window);

std::string describe(const TextFault& fault);

}  // namespace puffmere::sheets
