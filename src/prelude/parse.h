// Numbers and lists out of data text. A dot is the decimal separator, whatever the device's language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text.h"

namespace puffmere {

// White space around the number and a leading sign are allowed; anything else, or a number out of range, is nothing.
std::optional<int> parseInt(std::string_view text);
std::optional<int64_t> parseInt64(std::string_view text);
// These also take commas between groups of digits, and an exponent.
std::optional<float> parseFloat(std::string_view text);
std::optional<double> parseDouble(std::string_view text);

inline int TryParseInt(std::string_view text, int fallback = 0) { return parseInt(text).value_or(fallback); }
inline float TryParseFloat(std::string_view text, float fallback = 0) { return parseFloat(text).value_or(fallback); }

// For text that has to be a number: throws std::invalid_argument when it is not.
float FloatParseHandle(std::string_view text);

using engine::trim;

// Keeps empty pieces, so an empty text is one empty piece. Data text lists its values with commas.
std::vector<std::string> split(std::string_view text, char separator = ',');

}  // namespace puffmere
