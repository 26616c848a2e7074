// The level editor of creator builds.
#pragma once

#include "engine/core/run_state.h"

#include "app/core/profile.h"

namespace puffmere {

struct GameEditor {
    // On in a creator build (the build option PUFFMERE_CREATOR), which saves no progress and takes no lives.
    static bool withCreator;
    // Levels come from the data folder, not from the designer named by session().currentUser.
    static inline bool localPath = true;
};

inline const engine::StartsOver gameEditorStartsOver{[] {
                                                         GameEditor::withCreator = false;
                                                         GameEditor::localPath = true;
                                                     },
                                                     engine::Reach::Process};

}  // namespace puffmere
