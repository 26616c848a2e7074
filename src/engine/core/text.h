// Small operations on text, for the engine's own formats and the game's alike.
#pragma once

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Without the white space at either end; a text of nothing but white space gives an empty one.
constexpr std::string_view trim(std::string_view text) {
    constexpr std::string_view whiteSpace = " \t\n\v\f\r";
    const std::size_t first = text.find_first_not_of(whiteSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

// With its letters in small case.
inline std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The same text but for the case of its letters.
inline bool equalsInAnyCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, {}, [](unsigned char c) { return std::tolower(c); }, [](unsigned char c) { return std::tolower(c); });
}

// The number that the whole text is, in the plain form that std::from_chars reads: no space, no "+", no group
// separators. Nothing for any other text, or for a number out of range.
template <class Number, class... Base>
std::optional<Number> parseNumber(std::string_view text, Base... base) {
    Number number{};
    const char* end = text.data() + text.size();
    // from_chars stops at end, so the text needs no terminator.
    const auto [stop, error] =
        std::from_chars(text.data(), end, number, base...);  // NOLINT(bugprone-suspicious-stringview-data-usage)
    if (error != std::errc() || stop != end) return std::nullopt;
    return number;
}

}  // namespace engine
