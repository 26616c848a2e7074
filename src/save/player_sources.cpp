/*
 * Shares one PlayerSources, built at the first call, between all callers.
 */
#include "save/player_sources.h"

namespace puffmere {

PlayerSources& playerSources() {
    static PlayerSources sources;
    return sources;
}

}  // namespace puffmere
