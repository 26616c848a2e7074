// The level files of the creator build: named by the designer, saved whole or not at all.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/level_draft.h"

namespace puffmere::editor {

// Why a typed level name cannot name a file; nothing for a good one, such as "12" or "12_SPL".
std::optional<std::string> levelNameProblem(std::string_view levelName);

// "Level-" + name + ".xml".
std::string levelFileName(std::string_view levelName);

// The address of a file in a folder on the level server, each part of the folder and the name percent-encoded.
std::string serverFileUrl(std::string_view base, std::string_view folder, std::string_view fileName);
// The address of a level in a designer's folder on the level server.
std::string levelServerUrl(std::string_view base, std::string_view folder, std::string_view levelName);

struct SaveOutcome {
    bool saved = false;
    std::vector<std::string> messages;  // why nothing was saved, or what was left out
};

// Writes the level into `folder` and copies its star thresholds into the variants there. The draft gets the
// writer's corrections. Whatever goes wrong, the old file stays whole.
SaveOutcome saveLevel(const std::filesystem::path& folder, std::string_view levelName, LevelDraft& draft);

}  // namespace puffmere::editor
