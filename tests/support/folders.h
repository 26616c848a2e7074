// For a test that points the game at folders of its own (the content, the data folder or the embedded cloud) and
// reads what their files hold.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/paths.h"

namespace puffmere {

// Puts back the content, data and cloud folders that were in use when it was made, as it goes, and closes a cloud
// that was open in another: every test in a process finds the folders that the one before it found. Make it after the
// temporary folders that the test sets, so that it goes while they are still there.
class RestoredFolders {
public:
    RestoredFolders();
    ~RestoredFolders();
    RestoredFolders(const RestoredFolders&) = delete;
    RestoredFolders& operator=(const RestoredFolders&) = delete;

private:
    std::filesystem::path content_;
    std::filesystem::path data_;
    std::filesystem::path cloud_;
};

// What the file holds on the disk itself, past what the game's writer has yet to write; empty when it is missing.
std::string bytesOnDisk(const std::filesystem::path& file);

// A cloud folder and a device's data folder of the test's own, side by side in one temporary folder: chosen as it is
// made, and the earlier ones put back as it goes.
class CloudBesideDevice {
public:
    explicit CloudBesideDevice(std::string_view device = "data");

    const std::filesystem::path& root() const { return root_.path(); }
    const std::filesystem::path& cloud() const { return cloud_; }

private:
    const engine::TemporaryFolder root_;
    const RestoredFolders restored_;
    const std::filesystem::path cloud_;
};

}  // namespace puffmere
