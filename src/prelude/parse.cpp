/*
 * Turns data text into numbers or pieces. The integer parsers go straight to parseNumber, which
 * checks how the text starts and leaves the conversion to the engine; the float and double ones
 * drop grouping commas first. Failure is an empty optional, which FloatParseHandle turns into an
 * exception.
 */
#include "prelude/parse.h"

#include <stdexcept>

namespace puffmere {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
    text = trim(text);
    // Looking at what follows the sign keeps out a second sign, "inf" and "nan".
    const size_t first = text.starts_with('+') || text.starts_with('-') ? 1 : 0;
    // The size test comes first, so empty text or a lone sign never reaches the index.
    if (first == text.size() || !(isDigit(text[first]) || text[first] == '.')) return std::nullopt;
    if (text.starts_with('+')) text.remove_prefix(1);
    return engine::parseNumber<Number>(text);
}

std::string withoutGroupSeparators(std::string_view text) {
    std::string result;
    bool inWholePart = true;
    for (const char c : text) {
        if (c == '.' || c == 'e' || c == 'E') inWholePart = false;
        // "1,234.5" becomes "1234.5"; a comma at the start, or after the dot or exponent, stays in
        // the text.
        const bool separatesGroups = c == ',' && inWholePart && !result.empty() && isDigit(result.back());
        if (!separatesGroups) result += c;
    }
    return result;
}

}  // namespace

std::optional<int> parseInt(std::string_view text) { return parseNumber<int>(text); }

std::optional<int64_t> parseInt64(std::string_view text) { return parseNumber<int64_t>(text); }

std::optional<float> parseFloat(std::string_view text) { return parseNumber<float>(withoutGroupSeparators(text)); }

std::optional<double> parseDouble(std::string_view text) { return parseNumber<double>(withoutGroupSeparators(text)); }

float FloatParseHandle(std::string_view text) {
    if (const auto number = parseFloat(text)) return *number;
    throw std::invalid_argument("\"" + std::string(text) + "\" is not a number");
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (;;) {
        const size_t end = text.find(separator);
        pieces.emplace_back(text.substr(0, end));
        // Has to come before the next step: npos + 1 wraps to 0, and the loop would never end.
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + 1);
    }
}

}  // namespace puffmere
