// For a test that points the game at folders of its own: the content, the data folder or the embedded cloud.
#pragma once

#include <filesystem>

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

}  // namespace puffmere
