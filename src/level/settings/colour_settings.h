// Which colours a level uses, and how often each comes.
#pragma once

#include <vector>

#include "level/colour.h"

namespace puffmere {

struct ColourWindow {
    int endMove = 0;
    PerColour<int> weights;  // in percent; 0: not used; negative: shares what the others leave
    bool operator==(const ColourWindow&) const = default;
};

struct ColourSettings {
    std::vector<ColourWindow> windows;  // none: all seven colours alike

    // The windows name all their colours. Otherwise every other colour joins them and shares what is left.
    bool usedNewProbablityLogic = false;

    // The colours of the from-top pieces and of the starting board, which are in play in every window.
    std::vector<Colour> otherColours;
    bool operator==(const ColourSettings&) const = default;
};

}  // namespace puffmere
