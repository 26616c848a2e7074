// The switches of the level editor of creator builds, which the game reads wherever it behaves otherwise for them.
#pragma once

#include "engine/core/run_state.h"

#include "core/creator_switch.h"
#include "core/profile.h"

namespace puffmere {

struct GameEditor {
    // The build's switch (core/creator_switch.h).
    static inline bool& withCreator = puffmere::withCreator;
    // Levels come from the data folder, not from the designer named by session().currentUser.
    static inline bool localPath = true;
};

inline const engine::StartsOver gameEditorStartsOver{[] {
                                                         GameEditor::withCreator = isCreatorBuild;
                                                         GameEditor::localPath = true;
                                                     },
                                                     engine::Reach::Process};

}  // namespace puffmere
