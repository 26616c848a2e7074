// The seven balloon colours, and tables with one entry for each.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace puffmere {

// `Any` stands where no colour is named: whoever makes the piece keeps its colour or draws one of the level's.
enum class Colour { Any = 0, Blue = 1, Orange = 2, Purple = 3, Yellow = 4, Green = 5, Red = 6, Pink = 7 };

inline constexpr int colourCount = 7;

inline constexpr std::array<Colour, colourCount> allColours{
    Colour::Blue, Colour::Orange, Colour::Purple, Colour::Yellow, Colour::Green, Colour::Red, Colour::Pink};

constexpr int number(Colour colour) { return static_cast<int>(colour); }

constexpr bool isColourNumber(int value) { return value >= 1 && value <= colourCount; }

// "Blue" to "Pink"; empty for `Any`.
constexpr std::string_view colourName(Colour colour) {
    constexpr std::array<std::string_view, colourCount + 1> names{"",       "Blue",  "Orange", "Purple",
                                                                  "Yellow", "Green", "Red",    "Pink"};
    return names.at(static_cast<std::size_t>(colour));
}

// One value for each colour, and one for `Any`.
template <class T>
struct PerColour {
    std::array<T, colourCount + 1> values{};

    constexpr T& operator[](Colour colour) { return values.at(static_cast<std::size_t>(colour)); }
    constexpr const T& operator[](Colour colour) const { return values.at(static_cast<std::size_t>(colour)); }
    bool operator==(const PerColour&) const = default;
};

}  // namespace puffmere
