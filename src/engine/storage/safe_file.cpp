#include "engine/storage/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/run_state.h"
#include "engine/core/text.h"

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

// What the disk holds, whatever a batch has gathered for the file.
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
bool holds(const fs::path& path, std::string_view bytes) {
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

// What a failed replacement would have written, by file. The next replacement of the same file takes its place.
std::map<fs::path, std::string> unsaved;
bool failedToSave = false;
std::vector<Recovery> recovered;

const StartsOver failuresStartOver{[] {
                                       unsaved.clear();
                                       failedToSave = false;
                                       recovered.clear();
                                   },
                                   Reach::Process};

bool inDataFolder(const fs::path& path) {
    const fs::path relative = path.lexically_normal().lexically_relative(dataFolder().lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

bool isThere(const fs::path& path) {
    std::error_code missing;
    return fs::exists(fs::symlink_status(path, missing));
}

void noteFailure(const fs::path& path) {
    if (inDataFolder(path) && !std::exchange(failedToSave, true)) savedDataNews.raise();
}

bool replaceNow(const fs::path& path, std::string_view bytes) {
    if (holds(path, bytes)) return true;
    std::error_code shownByTheWrite;
    fs::create_directories(path.parent_path(), shownByTheWrite);

    const fs::path draft = path.string() + ".new";
    if (!writeWhole(draft, bytes) || ::rename(draft.c_str(), path.c_str()) != 0) {
        logWarning("cannot write {}: {}", path.string(), std::strerror(errno));
        ::unlink(draft.c_str());
        noteFailure(path);
        return false;
    }
    if (syncing) syncFolder(path.parent_path());
    diskChanged.raise();
    return true;
}

bool removeNow(const fs::path& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        logWarning("cannot remove {}: {}", path.string(), std::strerror(errno));
        return false;
    }
    if (syncing) syncFolder(path.parent_path());
    diskChanged.raise();
    return true;
}

// The journal is left out: written again on its own, it could bring back an older batch.
bool replaceOrRemember(const fs::path& path, std::string_view bytes) {
    if (replaceNow(path, bytes)) {
        unsaved.erase(path);
        return true;
    }
    if (inDataFolder(path)) unsaved.insert_or_assign(path, std::string(bytes));
    return false;
}

// A file's new bytes, or nothing where the file is to go.
using Files = std::map<fs::path, std::optional<std::string>>;

// What batches have gathered and the disk does not have yet.
Files gathered;
int openBatches = 0;

const StartsOver batchesStartOver{[] {
                                      gathered.clear();
                                      openBatches = 0;
                                  },
                                  Reach::Process};

fs::path journal() { return dataFolder() / "unfinished-save"; }

// For each file, a line with its size and its name in the data folder, and then its bytes; for a file that goes, a
// line with "-" in place of the size.
std::string journalText() {
    std::string text;
    for (const auto& [path, bytes] : gathered) {
        const std::string name = path.lexically_relative(dataFolder()).string();
        text += bytes ? fmt::format("{} {}\n{}", bytes->size(), name, *bytes) : fmt::format("- {}\n", name);
    }
    return text;
}

std::optional<Files> parseJournal(std::string_view text) {
    Files files;
    while (!text.empty()) {
        const size_t gap = text.find(' '), end = text.find('\n');
        if (end == text.npos || gap > end) return std::nullopt;
        const std::string_view sizeText = text.substr(0, gap);
        const std::optional<size_t> size = parseNumber<size_t>(sizeText);
        const auto path = pathInside(dataFolder(), text.substr(gap + 1, end - gap - 1));
        text.remove_prefix(end + 1);
        if (path && sizeText == "-") {
            files.insert_or_assign(*path, std::nullopt);
            continue;
        }
        if (!size || !path || *size > text.size()) return std::nullopt;
        files.insert_or_assign(*path, std::string(text.substr(0, *size)));
        text.remove_prefix(*size);
    }
    return files;
}

// Once the journal stands the files are safe, since the next start would write them from it.
bool writeGathered() {
    if (!replaceNow(journal(), journalText())) return false;
    for (const auto& [path, bytes] : gathered)
        if (bytes ? !replaceNow(path, *bytes) : !removeNow(path)) return true;
    if (::unlink(journal().c_str()) != 0) return true;
    if (syncing) syncFolder(dataFolder());
    gathered.clear();
    diskChanged.raise();
    return true;
}

}  // namespace

std::optional<fs::path> pathInside(const fs::path& folder, std::string_view name) {
    const fs::path relative = fs::path(name).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return std::nullopt;
    return folder / relative;
}

std::optional<std::string> readFile(const fs::path& path) {
    if (const auto newer = gathered.find(path); newer != gathered.end()) return newer->second;
    return readDisk(path);
}

bool removeFile(const fs::path& path) {
    unsaved.erase(path);
    if (!inDataFolder(path) || (openBatches == 0 && gathered.empty())) return removeNow(path);
    gathered.insert_or_assign(path, std::nullopt);
    return openBatches > 0 || writeGathered();
}

bool replaceFile(const fs::path& path, std::string_view bytes) {
    // The journal lives in the data folder and restores only what is in it: anything else is written at once.
    if (!inDataFolder(path) || (openBatches == 0 && gathered.empty())) return replaceOrRemember(path, bytes);
    unsaved.erase(path);
    gathered.insert_or_assign(path, std::string(bytes));
    return openBatches > 0 || writeGathered();
}

fs::path copyOf(const fs::path& path) { return path.string() + ".copy"; }

bool replaceKeptFile(const fs::path& path, std::string_view bytes) {
    // A copy newer than its file would lose to the file when both are read.
    if (replaceFile(path, bytes)) return replaceFile(copyOf(path), bytes);
    if (inDataFolder(path)) unsaved.insert_or_assign(copyOf(path), std::string(bytes));
    return false;
}

KeptContents readKeptFile(const fs::path& path, const std::function<bool(std::string_view)>& usable) {
    const fs::path copy = copyOf(path);
    const bool ownExists = isThere(path), copyExists = isThere(copy);
    KeptContents contents{readFile(path), KeptContents::Found::Intact};
    if (contents.bytes && usable(*contents.bytes)) {
        // Most launches find the two equal, which a comparison a part at a time tells without reading the copy whole.
        if (!gathered.contains(copy) && holds(copy, *contents.bytes)) return contents;
        // The file is written first, so where the two differ the file is the newer.
        const std::optional<std::string> spare = readFile(copy);
        if (spare != contents.bytes && (spare || !copyExists || setFileAside(copy)))
            std::ignore = replaceFile(copy, *contents.bytes);
        return contents;
    }
    const std::optional<std::string> spare = readFile(copy);
    contents.bytes = spare && usable(*spare) ? spare : std::nullopt;
    const bool ownAside = !ownExists || setFileAside(path);
    if (contents.bytes) {
        logWarning("{} is restored from its copy", path.string());
        contents.found = KeptContents::Found::Restored;
        std::ignore = replaceFile(path, *contents.bytes);
    } else if (ownExists || copyExists) {
        contents.found = KeptContents::Found::Damaged;
        contents.mayReplace = (!copyExists || setFileAside(copy)) && ownAside;
    } else {
        contents.found = KeptContents::Found::Missing;
        return contents;
    }
    recovered.push_back({path, contents.bytes.has_value()});
    savedDataNews.raise();
    return contents;
}

const std::vector<Recovery>& recoveries() { return recovered; }

bool savingHasFailed() { return failedToSave; }

bool saveUnsaved() {
    if (openBatches == 0 && !gathered.empty()) writeGathered();
    // In the order of the names, which puts a file before its copy.
    for (auto file = unsaved.begin(); file != unsaved.end();)
        file = replaceNow(file->first, file->second) ? unsaved.erase(file) : std::next(file);
    return unsaved.empty() && gathered.empty();
}

FileBatch::FileBatch() { ++openBatches; }

bool FileBatch::commit() {
    if (std::exchange(open_, false)) --openBatches;
    return openBatches == 0 && (gathered.empty() || writeGathered());
}

void FileBatch::recover() {
    const std::optional<std::string> text = readFile(journal());
    if (!text || !gathered.empty()) return;
    if (auto files = parseJournal(*text)) {
        gathered = std::move(*files);
        writeGathered();
    } else {
        std::ignore = setFileAside(journal());
    }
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
