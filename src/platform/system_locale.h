// The language and country in a POSIX locale name such as "pt_BR.UTF-8".
#pragma once

#include <string>
#include <string_view>

namespace puffmere {

// The language's English name, or "Unknown".
std::string languageOfLocale(std::string_view locale);
// Empty when the name has no country.
std::string countryOfLocale(std::string_view locale);

}  // namespace puffmere
