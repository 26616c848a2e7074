// The level editor of creator builds.
#pragma once

namespace puffmere {

struct GameEditor {
    // On in a creator build, which saves no progress and takes no lives.
    static inline bool withCreator = false;  // PENDING(editor)
    // Levels come from the data folder, not from the designer named by Constants::currentUser.
    static inline bool localPath = true;  // PENDING(editor)
};

}  // namespace puffmere
