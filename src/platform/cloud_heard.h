// Word that the cloud answers again, for whoever waits to ask it once more after a failure, in place of asking it
// over and over to find out.
#pragma once

#include "engine/core/event.h"

namespace puffmere {

// Raised whenever one of the cloud's ports has had a request answered without a fault, after that request's own reply
// has run.
inline engine::Event<> cloudRequestSucceeded;

}  // namespace puffmere
