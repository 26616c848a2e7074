// The demonstration of the boss's attack, for a player who has come far without meeting its tutorial.
#pragma once

#include "core/preference_keys.h"

namespace puffmere {

// Whether it is due, if that level has a boss.
inline bool teachesBossAttack(int level) {
    return level > 362 && level != 1008 && level != 1069 && prefs::shownBossAttack.get() != 1;
}

}  // namespace puffmere
