// The disk's own steps under the safe files: reading a file whole, telling whether it holds some bytes already, and
// replacing it whole, synced, through a draft beside it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// What the disk holds, whatever a batch has gathered for the file.
std::optional<std::string> readDisk(const std::filesystem::path& path);
// Whether the file holds exactly these bytes.
bool fileHolds(const std::filesystem::path& path, std::string_view bytes);
// What the disk does to replace a file, on whichever thread: the cause of a failure, if there is one. `changed` tells
// whether the disk was written.
std::optional<int> writeReplacement(const std::filesystem::path& path, std::string_view bytes, bool& changed);
// The same for removing a file; one that is not there is no failure.
std::optional<int> removeFromDisk(const std::filesystem::path& path, bool& changed);

}  // namespace engine
