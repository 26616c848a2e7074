// Whether a player's support address looks like an e-mail address. Written as a scanner rather than a regular
// expression, so that a long or hostile text is judged in one pass.
#pragma once

#include <string_view>

namespace puffmere {

// `address` is judged whole, as typed; callers trim it first.
bool IsEmail(std::string_view address);

}  // namespace puffmere
