// The arithmetic and conditions that art and sound sources may hold.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pack {

using Variables = std::map<std::string, std::string, std::less<>>;

// Values are words, which count as numbers where an operator needs one; a name that is no variable stands for itself.
// Conditions give "1" or "0".
std::string evaluate(std::string_view expression, const Variables& variables);

}  // namespace pack
