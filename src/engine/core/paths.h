// Where the built content and the player's data live.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder of the running program.
std::filesystem::path programFolder();

// share/games/puffmere beside the folder of the running program, in the build tree and when installed, apart from
// any data folder, even that of a player who installed the game in ~/.local; with an overlay, a folder that shows the
// overlay's files in place of the shipped ones.
const std::filesystem::path& contentFolder();
// For tests that bring content of their own. It ends any overlay.
void setContentFolder(const std::filesystem::path& folder);
// The content as it was built, whatever overlay is read: the embedded cloud is seeded from this, never from an
// overlay.
const std::filesystem::path& shippedContentFolder();
// Every file in the folder is read in place of the shipped file of the same path, and a file that the content lacks
// is added; the shipped content is not written. False, and no overlay, if the folder cannot be read.
bool setContentOverlay(const std::filesystem::path& folder);

// The player's data: the XDG data folder unless another was set. Setting it creates it if it can, for its owner
// alone, as the files in it are, and says why it cannot hold the player's data when it cannot (it cannot be made or
// reached, or is not a folder). A folder that may not be changed can: the game plays on and says that it cannot save.
const std::filesystem::path& dataFolder();
std::optional<std::string> setDataFolder(const std::filesystem::path& folder);

// A fresh folder that is removed, with all it holds, together with this object, once what writes into folders from
// threads of its own has written all that it was handed: a write on its way would make the folder again.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    // An empty folder inside the one made, so that what is kept beside it (the embedded cloud beside a data
    // folder) goes with it.
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path made_;
    std::filesystem::path path_;
};

// Held by what writes into folders from a thread of its own, for as long as it may: how to wait until all that was
// handed to it is written, which each temporary folder does before it goes.
class WritesIntoFolders {
public:
    explicit WritesIntoFolders(std::function<void()> awaitWrites);
    ~WritesIntoFolders();
    WritesIntoFolders(const WritesIntoFolders&) = delete;
    WritesIntoFolders& operator=(const WritesIntoFolders&) = delete;
};

}  // namespace engine
