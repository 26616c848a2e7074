// Keeps a second process from working in the same folder. The system lifts the lock when the process ends, however
// it ends.
#pragma once

#include <filesystem>

namespace engine {

class FolderLock {
public:
    // Throws, with a line for the player, if the folder is taken or cannot be opened.
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int descriptor_;
};

}  // namespace engine
