#include "engine/storage/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

bool syncing = true;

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

// Makes the rename itself durable. Some file systems refuse this, and the file is whole regardless.
void syncFolder(const fs::path& path) {
    const Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.isOpen()) ::fsync(folder.get());
}

}  // namespace

std::optional<fs::path> pathInside(const fs::path& folder, std::string_view name) {
    const fs::path relative = fs::path(name).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return std::nullopt;
    return folder / relative;
}

std::optional<std::string> readFile(const fs::path& path) {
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

bool replaceFile(const fs::path& path, std::string_view bytes) {
    std::error_code shownByTheWrite;
    fs::create_directories(path.parent_path(), shownByTheWrite);

    const fs::path draft = path.string() + ".new";
    if (!writeWhole(draft, bytes) || ::rename(draft.c_str(), path.c_str()) != 0) {
        logWarning("cannot write {}: {}", path.string(), std::strerror(errno));
        ::unlink(draft.c_str());
        return false;
    }
    if (syncing) syncFolder(path.parent_path());
    return true;
}

bool setFileAside(const fs::path& path) {
    const std::string stem = path.string() + ".damaged";
    fs::path aside = stem;
    std::error_code error;
    for (int number = 2; fs::exists(aside, error); ++number) aside = stem + "-" + std::to_string(number);

    fs::rename(path, aside, error);
    if (error) {
        logWarning("cannot use {}, nor move it away: {}", path.string(), error.message());
        return false;
    }
    logWarning("cannot use {}; it is kept as {}", path.string(), aside.filename().string());
    return true;
}

void setFileSyncing(bool on) { syncing = on; }

}  // namespace engine
