// Holds the writer in the middle of writing one file of the data folder, so that a test sees what waits for the disk
// while the disk lacks that file, and then lets it go: no wait of the test depends on how fast the writer is.
#pragma once

#include <filesystem>
#include <string>

namespace puffmere {

// The file's draft is a pipe that holds a page: once the writer has begun the file, it waits with the rest of its
// bytes, and so does all that was handed over after it, until the test lets it go. So the file must be saved with more
// than a page of bytes that it does not hold already, and with files not synced, since a pipe cannot be.
class HeldWrite {
public:
    explicit HeldWrite(const std::filesystem::path& file);
    HeldWrite(const HeldWrite&) = delete;
    HeldWrite& operator=(const HeldWrite&) = delete;
    ~HeldWrite() { letGo(); }

    // Until the writer has begun to write the file, which it cannot finish from then on.
    void untilBegun();
    // Lets the writer finish the file, if it has begun it, and all that waits behind it, and gives what it wrote into
    // the file; the disk is left as the writer leaves it with no hold.
    std::string letGo();

private:
    std::filesystem::path draft_;
    int pipe_ = -1;
    std::string written_;
};

}  // namespace puffmere
