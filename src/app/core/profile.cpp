/*
 * Holds the run's state, replaced in place so that references to its fields stay valid.
 */
#include "app/core/profile.h"

namespace puffmere {

Run theRun;
Event<> profileReplaced;

namespace {

const StartsOver runStartsOver{[] { theRun = Run(); }};

}  // namespace

void replaceProfile(Profile next) {
    theRun.profile = std::move(next);
    // Raised after the assignment, so listeners read the new profile.
    profileReplaced.raise();
}

}  // namespace puffmere
