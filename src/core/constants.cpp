#include "core/constants.h"

#include "core/creator_switch.h"
#include "core/market.h"

namespace puffmere {

void Constants::initialise() {
    // The stored switch for the social features counts as it stands at launch.
    market();
}

}  // namespace puffmere
