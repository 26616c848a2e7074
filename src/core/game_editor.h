// The switches of the level editor of creator builds, which the game reads wherever it behaves otherwise for them. The
// choice of source lasts as the editor's own choices do, across a new run on another player's progress, so that the
// level played is still the designer's; the level being chosen and the selector start over with the run.
#pragma once

#include <string>

#include "engine/core/run_state.h"

#include "core/creator_switch.h"

namespace puffmere {

struct GameEditor {
    // The build's switch (core/creator_switch.h).
    static inline bool& withCreator = puffmere::withCreator;
    // Levels come from the data folder, not from the designer named by currentUser.
    static inline bool localPath = true;

    // The designer whose levels are loaded, which the editor's choice of source names together with localPath.
    static inline std::string currentUser = "Studio";
    // The document to load for a level: a file suffix, or this spelling for none. The editor, the map's level
    // selector and the level's overlay choose it; the level loader reads it.
    static inline std::string LevelType = "Reguler";
    // The level selector is open, on the map or over the level.
    static inline bool toggle = false;
    // A level has come to its first quiet board since the main screen was left: the map is reached on the way back
    // from a level, so it shows the level selector rather than reopening the level being edited.
    static inline bool isReturnedToEpisode = false;
};

inline const engine::StartsOver gameEditorStartsOver{[] {
                                                         GameEditor::withCreator = isCreatorBuild;
                                                         GameEditor::localPath = true;
                                                         GameEditor::currentUser = "Studio";
                                                     },
                                                     engine::Reach::Process};
inline const engine::StartsOver gameEditorChoiceStartsOver{[] {
    GameEditor::LevelType = "Reguler";
    GameEditor::toggle = false;
    GameEditor::isReturnedToEpisode = false;
}};

}  // namespace puffmere
