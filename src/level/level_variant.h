// The easier documents that stand in for a level which the player keeps failing.
#pragma once

#include <string_view>

namespace puffmere {

enum class LevelVariant { Regular, Alternate, Special };

// "", "_1" or "_SPL", as in the documents' names.
std::string_view suffixOf(LevelVariant variant);

// For a level not won yet, after so many failed attempts. The thresholds are preferences, which the server can set.
LevelVariant DoLoadAlternate(int level, int retries);

}  // namespace puffmere
