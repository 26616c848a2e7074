// Whole-file reads and writes that a crash or a full disk cannot leave half done.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The path of a relative name inside a folder; nothing when the name is empty or would lead out of the folder.
std::optional<std::filesystem::path> pathInside(const std::filesystem::path& folder, std::string_view name);

// Nothing when the file is missing or cannot be read to its end.
std::optional<std::string> readFile(const std::filesystem::path& path);

// Writes beside the file, syncs and renames, creating folders as needed. On failure, which is logged, the old
// content is still there.
[[nodiscard]] bool replaceFile(const std::filesystem::path& path, std::string_view bytes);

// Renames a file that cannot be used to NAME.damaged (.damaged-2 ...), so that its successor does not destroy it.
[[nodiscard]] bool setFileAside(const std::filesystem::path& path);

// A run on a throw-away folder need not wait for the disk. Replacing a file stays atomic either way.
void setFileSyncing(bool on);

}  // namespace engine
