/*
 * Reads values that are written once for each colour, and settles percentages that share a
 * remainder. An element's name is a colour word followed by a family name. readLockCounts builds
 * on readColourValues and then checks what it found, naming the element of the colour at fault.
 */
#include "level/parse/chances.h"

#include <algorithm>
#include <array>

namespace puffmere::parse {
namespace {

// The position is the colour's number, with "normal" at 0 for no particular colour.
constexpr PerColour<std::string_view> colourWords{
    {"normal", "blue", "orange", "purple", "yellow", "green", "red", "pink"}};

Element colourElement(const Element& root, std::size_t colour, std::string_view family) {
    return root[std::string(colourWords.values.at(colour)).append(family)];
}

}  // namespace

void applyShareRule(std::vector<float>& percents) {
    constexpr float share = -1;
    const auto sharers = static_cast<float>(std::ranges::count(percents, share));
    // Avoids a division by zero, and leaves a list without a -1 as written, even if it does not
    // add up to 100.
    if (sharers == 0) return;
    float left = 100;
    for (const float percent : percents) left -= percent == share ? 0 : percent;
    // For 50, -1, -1 there are two sharers and 50 is left, so each gets 25.
    std::ranges::replace(percents, share, left / sharers);
}

PerColour<std::optional<int>> readColourValues(const Element& root, std::string_view family) {
    PerColour<std::optional<int>> result;
    for (std::size_t colour = 0; colour < result.values.size(); ++colour) {
        const std::optional<int> value = colourElement(root, colour, family).integerIfAny();
        // An empty value also differs from -1 and is stored as empty.
        if (value != -1) result.values[colour] = value;
    }
    return result;
}

PerColour<std::optional<int>> readLockCounts(const Element& root, std::string_view family) {
    const PerColour<std::optional<int>> counts = readColourValues(root, family);
    for (std::size_t colour = 0; colour < counts.values.size(); ++colour) {
        if (const auto count = counts.values[colour]) checkLockCount(colourElement(root, colour, family), *count);
    }
    return counts;
}

void checkLockCount(const Element& source, int count) {
    if (count == 0) source.fail("a lock cannot have a count of 0");
}

}  // namespace puffmere::parse
