// A square picture of one letter on a colour of its own, as the bytes of a PNG file: the face of a player who has
// given no picture. Needs no display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace engine {

// The first letter of the name, as a capital where it has one, in white on the colour; "?" for an empty name. Nothing
// when the picture cannot be made.
std::optional<std::string> letterPicture(std::string_view name, Rgba colour, int side);

}  // namespace engine
