// Makes a level's document from its design. The same design always gives the same level.
#pragma once

#include <optional>
#include <string>

#include "levels/shapes.h"
#include "levels/table.h"

namespace puffmere::levels {

// Its terms are still to be filled in. Nothing when the recipe finds no room on the shape.
std::optional<std::string> generate(LevelId id, const Design& design, const Shapes& shapes);

}  // namespace puffmere::levels
