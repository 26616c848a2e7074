// The filling of placeholders in a text.
#pragma once

#include <string>
#include <vector>

namespace puffmere {

// The usual key.
inline constexpr char placeholder[] = "###";

struct TextFormation {
    std::string Key;
    std::string Value;
};

// In list order, each at every occurrence of its key.
std::string applyFormations(std::string text, const std::vector<TextFormation>& replacements);

}  // namespace puffmere
