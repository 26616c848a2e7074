// Connects the tutorials to the levels.
#pragma once

namespace puffmere {

// Once, before the first level: from then on every level starts its own tutorials.
void startTutorials();

}  // namespace puffmere
