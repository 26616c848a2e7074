#include "app/core/profile.h"

namespace puffmere {

Run theRun;
Event<> profileReplaced;

void replaceProfile(Profile next) {
    theRun.profile = std::move(next);
    profileReplaced.raise();
}

}  // namespace puffmere
