// Lettering on the kit's coloured plates: each plate has an outline for the text on it.
#pragma once

#include <string_view>

#include "engine/render/text.h"

namespace puffmere {

// Gives the text the outline of lettering on that plate ("go", "sky", "berry", ...); false for a plate that has none.
bool inkOn(engine::Text& text, std::string_view plate);

}  // namespace puffmere
