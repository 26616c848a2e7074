// The level documents that ship with the game: regular, theme and tournament levels all lie in the pack "levels".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace puffmere {

// The text of the document `name` + ".xml"; nothing when it, or the pack, is missing.
std::optional<std::string> LoadNormalLevel(std::string_view name);

}  // namespace puffmere
