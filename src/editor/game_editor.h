// The level editor of creator builds.
#pragma once

namespace puffmere {

struct GameEditor {
    // On in a creator build, which saves no progress and takes no lives.
    static inline bool withCreator = false;  // PENDING(editor)
};

}  // namespace puffmere
