#include "engine/core/paths.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/run_state.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* folderName = "puffmere";

fs::path chosenContentFolder;
fs::path chosenDataFolder;
fs::path shippedFolder;
// The shipped content with the overlay laid over it, while there is one.
std::unique_ptr<TemporaryFolder> overlaid;

// The data folder is the process's own, chosen once by its program: a new run, even one that starts the process's
// state over as a test does, keeps it, so that it never falls back to the player's folder behind the program's back.
const StartsOver foldersStartOver{[] {
                                      chosenContentFolder.clear();
                                      shippedFolder.clear();
                                      overlaid.reset();
                                  },
                                  Reach::Process};

// Makes `target` show `shipped` with `overlay` laid over it. A folder that the overlay does not reach is linked
// whole; one that it reaches is made anew, its shipped entries linked one by one; the overlay's own files are copied,
// so that nothing read here leads back into the overlay or writes into the shipped content.
void layOver(const fs::path& shipped, const fs::path& overlay, const fs::path& target) {
    fs::create_directories(target);
    for (const fs::directory_entry& entry : fs::directory_iterator(overlay)) {
        const fs::path name = entry.path().filename();
        if (entry.is_directory()) {
            layOver(shipped / name, entry.path(), target / name);
        } else {
            fs::copy_file(entry.path(), target / name, fs::copy_options::overwrite_existing);
        }
    }
    std::error_code none;
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped, none)) {
        const fs::path place = target / entry.path().filename();
        if (!fs::exists(fs::symlink_status(place))) fs::create_symlink(fs::absolute(entry.path()), place);
    }
}

fs::path defaultDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return fs::path(data) / folderName;
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share" / folderName;
}

}  // namespace

fs::path programFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

const fs::path& contentFolder() {
    if (chosenContentFolder.empty()) setContentFolder(programFolder().parent_path() / "share/games" / folderName);
    return chosenContentFolder;
}

void setContentFolder(const fs::path& folder) {
    overlaid.reset();
    chosenContentFolder = shippedFolder = folder;
}

const fs::path& shippedContentFolder() {
    if (shippedFolder.empty()) contentFolder();
    return shippedFolder;
}

bool setContentOverlay(const fs::path& folder) {
    const fs::path shipped = shippedContentFolder();
    auto made = std::make_unique<TemporaryFolder>();
    try {
        layOver(shipped, folder, made->path());
    } catch (const fs::filesystem_error& error) {
        logWarning("the overlay {} cannot be read: {}", folder.string(), error.what());
        return false;
    }
    overlaid = std::move(made);
    chosenContentFolder = overlaid->path();
    return true;
}

const fs::path& dataFolder() {
    if (chosenDataFolder.empty()) setDataFolder(defaultDataFolder());
    return chosenDataFolder;
}

std::optional<std::string> setDataFolder(const fs::path& folder) {
    chosenDataFolder = folder;
    std::error_code error;
    fs::create_directories(folder, error);
    const fs::file_status status = error ? fs::file_status() : fs::status(folder, error);
    if (!error && !fs::is_directory(status)) error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        logWarning("cannot create {}: {}", folder.string(), error.message());
        return error.message();
    }
    // Progress, purchases and the player's id are the user's alone; an older game left the folder open to all.
    if ((status.permissions() & ~fs::perms::owner_all) != fs::perms::none)
        fs::permissions(folder, status.permissions() & fs::perms::owner_all, fs::perm_options::replace, error);
    return std::nullopt;
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / folderName).string() + "-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
    made_ = pattern;
    path_ = made_ / "files";
    fs::create_directory(path_);
}

namespace {

// Held while each waits, which may itself make a folder.
struct Writers {
    std::recursive_mutex lock;
    std::map<const WritesIntoFolders*, std::function<void()>> awaits;
};

// Never freed: a temporary folder kept in a static may go after everything else at the program's end.
Writers& writers() {
    static Writers* const known = new Writers;
    return *known;
}

void awaitEveryWriter() {
    const std::scoped_lock held(writers().lock);
    for (const auto& [writer, awaitWrites] : writers().awaits) awaitWrites();
}

}  // namespace

WritesIntoFolders::WritesIntoFolders(std::function<void()> awaitWrites) {
    const std::scoped_lock held(writers().lock);
    writers().awaits.emplace(this, std::move(awaitWrites));
}

WritesIntoFolders::~WritesIntoFolders() {
    const std::scoped_lock held(writers().lock);
    writers().awaits.erase(this);
}

TemporaryFolder::~TemporaryFolder() {
    awaitEveryWriter();
    std::error_code ignored;
    fs::remove_all(made_, ignored);
}

}  // namespace engine
