#include "engine/core/paths.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/run_state.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* folderName = "puffmere";

fs::path chosenContentFolder;
fs::path chosenDataFolder;

const StartsOver foldersStartOver{[] {
                                      chosenContentFolder.clear();
                                      chosenDataFolder.clear();
                                  },
                                  Reach::Process};

fs::path defaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / folderName;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share" / folderName;
}

}  // namespace

const fs::path& contentFolder() {
    if (chosenContentFolder.empty())
        setContentFolder(fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "share" / folderName);
    return chosenContentFolder;
}

void setContentFolder(const fs::path& folder) { chosenContentFolder = folder; }

const fs::path& dataFolder() {
    if (chosenDataFolder.empty()) setDataFolder(defaultDataFolder());
    return chosenDataFolder;
}

void setDataFolder(const fs::path& folder) {
    chosenDataFolder = folder;
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) logWarning("cannot create {}: {}", folder.string(), error.message());
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / folderName).string() + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    made_ = pattern;
    path_ = made_ / "files";
    fs::create_directory(path_);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(made_, ignored);
}

}  // namespace engine
