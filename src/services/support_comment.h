// Sends what the player wrote in the feedback popup to the studio.
#pragma once

#include <string_view>

namespace puffmere {

// Nothing is shown or retried, whatever the answer.
void CallCommnetFunc(std::string_view comment, int purchaseCount);

}  // namespace puffmere
