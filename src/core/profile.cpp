/*
 * Holds the process's one run and resets it when another begins.
 */
#include "core/profile.h"

namespace puffmere {

Run theRun;

namespace {

const StartsOver runStartsOver{[] { theRun = Run(); }};

}  // namespace

}  // namespace puffmere
