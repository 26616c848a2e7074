// Small operations on text, for the engine's own formats and the game's alike.
#pragma once

#include <string_view>

namespace engine {

// Without the white space at either end; a text of nothing but white space gives an empty one.
constexpr std::string_view trim(std::string_view text) {
    constexpr std::string_view whiteSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(whiteSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

}  // namespace engine
