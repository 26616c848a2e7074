// Lettering on the kit's coloured plates: each plate has an outline for the text on it.
#pragma once

#include <string_view>

#include "engine/render/text.h"
#include "engine/scene/object.h"

namespace puffmere {

// Gives the text the outline of lettering on that plate ("go", "sky", "berry", ...); false for a plate that has none.
bool inkOn(engine::Text& text, std::string_view plate);

// Paints one of the kit's buttons in another of its colours: its plate, and the lettering of the texts on it.
void colourButton(engine::Object& button, std::string_view colour);

}  // namespace puffmere
