// Prices as stores of different countries write them, and the languages that go with those countries.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace puffmere {

// The price before a discount of that many percent, written as the price is: "€ 1,99" at "50" gives "€ 3,98".
// Nothing for a text without a number, one whose decimal mark cannot be told, or a discount outside 0 to 99.
std::optional<std::string> RemoveCurrenncySymbol(std::string_view price, std::string_view discount);

// The same with the discount as a number: what every struck-through price shows.
std::optional<std::string> undiscounted(std::string_view price, int discount);

// Empty where the currency or country does not tell.
std::string_view getLanguageFromCurrancyCode(std::string_view currency);
std::string_view GetcountryFromAlphaCode(std::string_view country);

}  // namespace puffmere
