#include "core/constants.h"

#include "core/creator_switch.h"
#include "core/market.h"
#include "core/profile.h"

namespace puffmere {

void Constants::initialise() {
    if (withCreator) session().AWSSync = false;
    // The stored switch for the social features counts as it stands at launch.
    market();
}

}  // namespace puffmere
