// The level editor of creator builds.
#pragma once

#include "app/core/profile.h"

namespace puffmere {

struct GameEditor {
    // On in a creator build (the build option PUFFMERE_CREATOR), which saves no progress and takes no lives.
    static bool withCreator;
    // Levels come from the data folder, not from the designer named by session().currentUser.
    static inline bool localPath = true;
};

}  // namespace puffmere
