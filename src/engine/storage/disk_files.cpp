// The disk's own steps, on whichever thread: reading a file whole, comparing it with some bytes, writing a draft and
// renaming it over the file, and syncing files and folders.
#include "engine/storage/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "engine/storage/safe_file.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::atomic<bool> syncing = true;

class Descriptor {
public:
    explicit Descriptor(int value) : value_(value) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        // Callers report errno after the descriptor is gone.
        const int cause = errno;
        if (isOpen()) ::close(value_);
        errno = cause;
    }

    bool isOpen() const { return value_ >= 0; }
    int get() const { return value_; }

private:
    int value_;
};

bool writeWhole(const fs::path& path, std::string_view bytes) {
    const Descriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!file.isOpen()) return false;
    while (!bytes.empty()) {
        const ssize_t written = ::write(file.get(), bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
    }
    return !syncing || ::fsync(file.get()) == 0;
}

}  // namespace

// Some file systems refuse this, and what the folder holds is whole regardless.
void syncFolder(const fs::path& path) {
    if (!syncing) return;
    const Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen()) ::fsync(folder.get());
}

bool syncFile(const fs::path& path) {
    if (!syncing) return true;
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return file.isOpen() && ::fsync(file.get()) == 0;
}

bool makeFolders(const fs::path& path, std::error_code& error) {
    if (path.empty() || fs::is_directory(fs::status(path, error))) {
        error.clear();
        return true;
    }
    const fs::path parent = path.parent_path();
    if (parent != path && !makeFolders(parent, error)) return false;
    // Another process may make it meanwhile.
    const bool made = fs::create_directory(path, error);
    if (error) return false;
    if (made) syncFolder(parent.empty() ? fs::path(".") : parent);
    return true;
}

std::optional<std::string> readDisk(const fs::path& path) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status{};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;

    std::string bytes(static_cast<size_t>(status.st_size), '\0');
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t count = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (count == 0 || (count < 0 && errno != EINTR)) return std::nullopt;
        if (count > 0) done += static_cast<size_t>(count);
    }
    return bytes;
}

// Saves often write what the file already holds, and syncing it again would only keep the frame waiting for the disk.
// A save that changes a file mostly changes it early on, or near its end (a veteran's progress, whose last levels are
// the ones played), so the last part is compared first and then the rest from the start, up to the first difference.
bool fileHolds(const fs::path& path, std::string_view bytes) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status{};
    if (!file.isOpen() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) ||
        static_cast<size_t>(status.st_size) != bytes.size())
        return false;

    constexpr size_t part = 64 * 1024;
    std::string read(std::min(part, bytes.size()), '\0');
    const auto partHolds = [&](size_t from, size_t to) {
        for (size_t done = from; done < to;) {
            const ssize_t count = ::pread(file.get(), read.data(), std::min(part, to - done), static_cast<off_t>(done));
            if (count == 0 || (count < 0 && errno != EINTR)) return false;
            if (count < 0) continue;
            if (bytes.substr(done, static_cast<size_t>(count)) != std::string_view(read).substr(0, count)) return false;
            done += static_cast<size_t>(count);
        }
        return true;
    };
    const size_t lastPart = bytes.size() - std::min(part, bytes.size());
    if (!partHolds(lastPart, bytes.size()) || !partHolds(0, lastPart)) return false;
    // A file that grew after its size was taken does not hold them.
    char more = 0;
    return ::pread(file.get(), &more, 1, static_cast<off_t>(bytes.size())) == 0;
}

std::optional<int> writeReplacement(const fs::path& path, std::string_view bytes, bool& changed) {
    changed = false;
    if (fileHolds(path, bytes)) return std::nullopt;
    std::error_code shownByTheWrite;
    makeFolders(path.parent_path(), shownByTheWrite);

    const fs::path draft = path.string() + ".new";
    if (!writeWhole(draft, bytes) || ::rename(draft.c_str(), path.c_str()) != 0) {
        const int cause = errno;
        ::unlink(draft.c_str());
        return cause;
    }
    syncFolder(path.parent_path());
    changed = true;
    return std::nullopt;
}

std::optional<int> removeFromDisk(const fs::path& path, bool& changed) {
    changed = false;
    if (::unlink(path.c_str()) != 0) return errno == ENOENT ? std::nullopt : std::optional(errno);
    syncFolder(path.parent_path());
    changed = true;
    return std::nullopt;
}

void setFileSyncing(bool on) { syncing = on; }

}  // namespace engine
