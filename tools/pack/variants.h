// Many things from one description: loops, and the filling in of their variables and of palette colours.
#pragma once

#include <vector>

#include "pack/expression.h"

namespace pack {

// A row (by key and by name) to its fields: light, main, dark and name.
using Palette = std::map<std::string, Variables, std::less<>>;

// Every combination that a loop such as "c=1..7; x,y=0,4 12,8" describes, each on top of `outer`.
std::vector<Variables> combinations(std::string_view loop, const Variables& outer = {});

// Replaces $name, $row.field and ${expression}; $$ is a dollar sign.
std::string substitute(std::string_view text, const Variables& variables, const Palette& palette = {});

}  // namespace pack
