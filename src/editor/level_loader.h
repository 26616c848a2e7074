// Reads a level document into a draft, whatever its source.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "editor/level_draft.h"

namespace puffmere::editor {

struct LoadedDraft {
    LevelDraft draft;
    // Why the document could not be read whole. The draft then holds what was read before.
    std::optional<std::string> error;
};

// Documents from the level server are refused above this size.
inline constexpr std::size_t largestDocument = 1 << 20;

// Starts from the draft of a new level. The text is parsed without document types and entities.
LoadedDraft loadDraft(std::string_view xml);

// The level that the editor opens where the data folder has none of the name: an open board of the largest size.
std::filesystem::path defaultLevelFile();

}  // namespace puffmere::editor
