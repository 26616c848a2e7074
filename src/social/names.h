// Friends' names as the social screens show them: the first word, cut to fit its place, with the escapes that
// the social service leaves in a name turned into the characters they stand for.
#pragma once

#include <string>
#include <string_view>

namespace puffmere {

// "\u00e9", "\n" and the like become their characters; a name with a broken escape is shown as it is.
std::string unescapeName(std::string_view name);

// The text up to the first blank.
std::string_view firstWord(std::string_view name);

// The first word, and when it has more than `longerThan` characters (not bytes), its first `keep` and "..".
std::string shortName(std::string_view name, int longerThan, int keep);

}  // namespace puffmere
