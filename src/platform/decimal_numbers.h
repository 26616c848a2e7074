// Decimal arithmetic on the table services' numbers, which keep their decimal text (up to 38 significant digits) so
// that nothing is lost to floating point. Each takes and gives normalised decimal text.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace puffmere {

namespace decimal {
// "007.50" -> "7.5", "1e3" -> "1000"; nothing for what is not a number, has over 38 significant digits, or is
// out of the services' range.
std::optional<std::string> normalise(std::string_view text);
std::strong_ordering compare(std::string_view a, std::string_view b);
// Nothing when the result leaves the range or the precision.
std::optional<std::string> add(std::string_view a, std::string_view b);
std::optional<std::string> subtract(std::string_view a, std::string_view b);
// Bytes that sort as the numbers do.
std::string sortKey(std::string_view text);
}  // namespace decimal

}  // namespace puffmere
