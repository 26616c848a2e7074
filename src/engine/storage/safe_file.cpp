#include "engine/storage/safe_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/run_state.h"
#include "engine/core/text.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::atomic<bool> syncing = true;
int writtenAtOnce = 0;
std::atomic<int> writtenAway = 0;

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

namespace {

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

// What the disk does to replace a file, on whichever thread: the cause of a failure, if there is one. `changed` tells
// whether the disk was written.
std::optional<int> writeReplacement(const fs::path& path, std::string_view bytes, bool& changed) {
    changed = false;
    if (holds(path, bytes)) return std::nullopt;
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

void waitForWritesTo(const fs::path& path);

bool replaceNow(const fs::path& path, std::string_view bytes) {
    waitForWritesTo(path);
    bool changed = false;
    if (const std::optional<int> cause = writeReplacement(path, bytes, changed)) {
        logWarning("cannot write {}: {}", path.string(), std::strerror(*cause));
        noteFailure(path);
        return false;
    }
    if (changed) {
        ++writtenAtOnce;
        diskChanged.raise();
    }
    return true;
}

bool removeNow(const fs::path& path) {
    waitForWritesTo(path);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        logWarning("cannot remove {}: {}", path.string(), std::strerror(errno));
        return false;
    }
    syncFolder(path.parent_path());
    ++writtenAtOnce;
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

// Once the journal stands the files are safe, since the next start would write them from it. What the writer failed
// to write joins the batch first, so that the journal holds all that waits.
bool writeGathered() {
    waitForWritesTo(journal());
    if (!replaceNow(journal(), journalText())) return false;
    for (const auto& [path, bytes] : gathered)
        if (bytes ? !replaceNow(path, *bytes) : !removeNow(path)) return true;
    if (::unlink(journal().c_str()) != 0) return true;
    syncFolder(dataFolder());
    gathered.clear();
    diskChanged.raise();
    return true;
}

// Replacements that the writer makes away from the frame, one after another in the order they were handed over. The
// main thread hands them over and learns how they went; the writer touches nothing else of the program's.
class Writer {
public:
    struct Job {
        fs::path path;
        std::string bytes;
        // The file and then its copy.
        bool kept = false;
        // For a batch, its files, written after `path`, which is then its journal holding `bytes`.
        std::map<fs::path, std::string> batch;

        bool touches(const fs::path& other) const {
            return other == path || (kept && other == copyOf(path)) || batch.contains(other);
        }
        // What it writes into the file, if it writes it.
        const std::string* bytesFor(const fs::path& other) const {
            if (const auto file = batch.find(other); file != batch.end()) return &file->second;
            return touches(other) ? &bytes : nullptr;
        }
    };

    Writer() {
        // A child forked from the program (the bot's trials are) has no writer thread: it starts with nothing handed
        // over, and starts a thread of its own if it hands something over.
        ::pthread_atfork(finishWritesBeforeFork, nullptr, startChildAfresh);
    }

    ~Writer() {
        {
            const std::scoped_lock lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void hand(fs::path path, std::string bytes, bool kept) {
        {
            const std::scoped_lock lock(mutex_);
            // One that has not begun writes nothing that this one would not write over, unless a batch that writes the
            // file too comes between them.
            const auto last =
                std::ranges::find_if(queue_.rbegin(), queue_.rend(), [&](const Job& job) { return job.touches(path); });
            if (last != queue_.rend() && last->path == path && last->kept == kept && last->batch.empty()) {
                last->bytes = std::move(bytes);
            } else {
                queue_.push_back({std::move(path), std::move(bytes), kept, {}});
            }
            startUnlocked();
        }
        wake_.notify_all();
    }

    void handBatch(fs::path journal, std::string text, std::map<fs::path, std::string> files) {
        {
            const std::scoped_lock lock(mutex_);
            queue_.push_back({std::move(journal), std::move(text), false, std::move(files)});
            startUnlocked();
        }
        wake_.notify_all();
    }

    // The newest bytes handed over for the file and not written yet, those of a batch that failed included.
    std::optional<std::string> pending(const fs::path& path) const {
        const std::scoped_lock lock(mutex_);
        for (auto job = queue_.rbegin(); job != queue_.rend(); ++job)
            if (const std::string* bytes = job->bytesFor(path)) return *bytes;
        if (const std::string* bytes = current_ ? current_->bytesFor(path) : nullptr) return *bytes;
        if (const auto outcome = outcomes_.find(path); outcome != outcomes_.end() && outcome->second.ofABatch)
            return outcome->second.failed;
        return std::nullopt;
    }

    bool writes(const fs::path& path) const {
        const std::scoped_lock lock(mutex_);
        return writesUnlocked(&path);
    }

    bool busy() const {
        const std::scoped_lock lock(mutex_);
        return writesUnlocked(nullptr);
    }

    // Until nothing handed over for the file is left to write; or, for none, until nothing at all is.
    void waitFor(const fs::path* path) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return !writesUnlocked(path); });
    }

    // What a file written since the last call failed to take: nothing where it took its bytes. A file of a batch that
    // failed is to be saved again with the rest of that batch, whose journal still stands.
    struct Outcome {
        std::optional<std::string> failed;
        bool ofABatch = false;
    };
    std::map<fs::path, Outcome> takeOutcomes() {
        const std::scoped_lock lock(mutex_);
        // Once all that was handed over before is accounted for, what is handed over is written again.
        if (!current_ && queue_.empty()) refusing_ = false;
        return std::exchange(outcomes_, {});
    }

    // In a forked child, whose copy of the writer's state stands as the parent's threads left it.
    void startAfresh() {
        new (&mutex_) std::mutex;
        new (&wake_) std::condition_variable;
        new (&done_) std::condition_variable;
        new (&thread_) std::thread;
        queue_.clear();
        current_.reset();
    }

private:
    // For each file that a job wrote, what it failed to take.
    using Outcomes = std::vector<std::pair<fs::path, Outcome>>;

    static void finishWritesBeforeFork();
    static void startChildAfresh();

    void startUnlocked() {
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }

    static Outcomes write(const Job& job) {
        bool changed = false;
        const bool written = !writeReplacement(job.path, job.bytes, changed);
        writtenAway += changed ? 1 : 0;
        // A copy newer than its file would lose to the file when both are read.
        const bool copied = !job.kept || (written && !writeReplacement(copyOf(job.path), job.bytes, changed));
        writtenAway += job.kept && changed ? 1 : 0;
        Outcomes outcomes{{job.path, {written ? std::nullopt : std::optional(job.bytes)}}};
        if (job.kept)
            outcomes.emplace_back(copyOf(job.path), Outcome{copied ? std::nullopt : std::optional(job.bytes)});
        return outcomes;
    }

    // As writeGathered does, once the journal stands a kill leaves the next start to finish the batch. It is removed
    // only once every file has landed: after a failure the batch is saved again whole, with the journal first, so that
    // a disk that fails half way through never leaves half of it, such as a gift's coins without the mark that they
    // were given.
    static Outcomes writeBatch(const Job& job) {
        bool changed = false;
        bool written = !writeReplacement(job.path, job.bytes, changed);
        // In the order of the names, which puts a file before its copy.
        for (const auto& [path, bytes] : job.batch) {
            written = written && !writeReplacement(path, bytes, changed);
            writtenAway += written && changed ? 1 : 0;
        }
        if (!written) return refused(job);
        ::unlink(job.path.c_str());
        syncFolder(job.path.parent_path());
        Outcomes outcomes;
        for (const auto& file : job.batch) outcomes.emplace_back(file.first, Outcome{});
        return outcomes;
    }

    // A job that is not written, each of its files to be saved again in one batch with the one that failed.
    static Outcomes refused(const Job& job) {
        Outcomes outcomes;
        if (job.batch.empty()) {
            outcomes.emplace_back(job.path, Outcome{job.bytes, true});
            if (job.kept) outcomes.emplace_back(copyOf(job.path), Outcome{job.bytes, true});
        }
        for (const auto& [path, bytes] : job.batch) outcomes.emplace_back(path, Outcome{bytes, true});
        return outcomes;
    }

    bool writesUnlocked(const fs::path* path) const {
        if (!path) return current_.has_value() || !queue_.empty();
        return (current_ && current_->touches(*path)) ||
               std::ranges::any_of(queue_, [&](const Job& job) { return job.touches(*path); });
    }

    void work() {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;
            current_ = std::move(queue_.front());
            queue_.pop_front();
            // After a batch that failed, what was handed over behind it would land beside a journal that could bring
            // older bytes back over it: it joins that batch instead, until the main thread has heard of the failure.
            const bool refusing = refusing_;
            lock.unlock();
            Outcomes outcomes = refusing                  ? refused(*current_)
                                : current_->batch.empty() ? write(*current_)
                                                          : writeBatch(*current_);
            lock.lock();
            for (auto& [path, outcome] : outcomes) {
                refusing_ = refusing_ || outcome.ofABatch;
                outcomes_.insert_or_assign(std::move(path), std::move(outcome));
            }
            current_.reset();
            done_.notify_all();
        }
    }

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    std::optional<Job> current_;
    std::map<fs::path, Outcome> outcomes_;
    // Set by a batch that failed, until the main thread has taken all that was handed over before it learnt of it.
    bool refusing_ = false;
    bool stopping_ = false;
    // Started by the first replacement handed over; the program's end waits for it to finish them all.
    std::thread thread_;
};

Writer& writer() {
    static Writer instance;
    return instance;
}

void Writer::finishWritesBeforeFork() { writer().waitFor(nullptr); }

void Writer::startChildAfresh() { writer().startAfresh(); }

// What batches have gathered, to the writer as one: unless it removes a file, or something watches every change of
// the disk.
bool handGatheredOver() {
    if (diskChanged.hasHandlers() || std::ranges::any_of(gathered, [](const auto& file) { return !file.second; }))
        return false;
    std::string text = journalText();
    std::map<fs::path, std::string> files;
    for (auto& [path, bytes] : std::exchange(gathered, {})) files.emplace(path, std::move(*bytes));
    writer().handBatch(journal(), std::move(text), std::move(files));
    return true;
}

// What waits for the writer to be done with all that it was handed before, and whether any of that failed.
struct AfterWrites {
    std::function<void(bool written)> then;
    bool failed = false;
};
std::vector<AfterWrites> afterWriting;

// What the writer did becomes what the main thread knows: a file that failed waits with the others that did, the files
// of a batch that failed wait together as gathered, and the player is told; one that was written since no longer
// waits. What was gathered since is newer than anything the writer was handed.
void takeWriterOutcomes() {
    for (auto& [path, outcome] : writer().takeOutcomes()) {
        if (!outcome.failed) {
            unsaved.erase(path);
            continue;
        }
        logWarning("cannot write {}", path.string());
        if (outcome.ofABatch) {
            unsaved.erase(path);
            gathered.try_emplace(path, std::move(*outcome.failed));
        } else if (!gathered.contains(path)) {
            unsaved.insert_or_assign(path, std::move(*outcome.failed));
        }
        noteFailure(path);
        for (AfterWrites& waiting : afterWriting) waiting.failed = true;
    }
}

// The data folder's files reach the disk in the order they were saved, as they did when every save was made at once:
// a kill never leaves a file's newer state beside an older state of one saved before it, such as a purchase's coins
// without the win that came before them. What watches every change of the disk sees it at rest too.
void waitForWritesTo(const fs::path& path) {
    writer().waitFor(inDataFolder(path) || diskChanged.hasHandlers() ? nullptr : &path);
    takeWriterOutcomes();
}

const StartsOver writesEnd{[] {
                               finishWrites();
                               // A new run tells nothing of the last one's.
                               afterWriting.clear();
                           },
                           Reach::Run};
}  // namespace

std::optional<fs::path> pathInside(const fs::path& folder, std::string_view name) {
    const fs::path relative = fs::path(name).lexically_normal();
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") return std::nullopt;
    return folder / relative;
}

std::optional<std::string> readFile(const fs::path& path) {
    if (const auto newer = gathered.find(path); newer != gathered.end()) return newer->second;
    if (std::optional<std::string> handedOver = writer().pending(path)) return handedOver;
    return readDisk(path);
}

bool removeFile(const fs::path& path) {
    // A batch that the writer failed to write may yet join what is gathered.
    if (inDataFolder(path) && openBatches == 0) waitForWritesTo(path);
    unsaved.erase(path);
    if (!inDataFolder(path) || (openBatches == 0 && gathered.empty())) return removeNow(path);
    gathered.insert_or_assign(path, std::nullopt);
    return openBatches > 0 || writeGathered();
}

bool replaceFile(const fs::path& path, std::string_view bytes) {
    // A batch that the writer failed to write may yet join what is gathered, which this file then joins too.
    if (inDataFolder(path) && openBatches == 0) waitForWritesTo(path);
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

void replaceKeptFileSoon(const fs::path& path, std::string bytes) {
    // Inside a batch it is one of the batch's files; and what watches every change of the disk sees them as they come.
    if (!inDataFolder(path) || openBatches > 0 || !gathered.empty() || diskChanged.hasHandlers()) {
        std::ignore = replaceKeptFile(path, bytes);
        return;
    }
    writer().hand(path, std::move(bytes), true);
}

void finishWrites() {
    writer().waitFor(nullptr);
    takeWriterOutcomes();
}

void checkWrites() {
    // Done before the outcomes are taken, so that they hold those of everything that was handed over before.
    const bool done = !writer().busy();
    takeWriterOutcomes();
    if (!done || afterWriting.empty()) return;
    // What they call may hand over more, and wait in turn.
    for (AfterWrites& waiting : std::exchange(afterWriting, {})) waiting.then(!waiting.failed);
}

void afterWrites(std::function<void(bool written)> then) { afterWriting.push_back({std::move(then)}); }

bool awaitsWrites() { return !afterWriting.empty(); }

DiskWrites diskWrites() { return {writtenAtOnce, writtenAway}; }

KeptContents readKeptFile(const fs::path& path, const std::function<bool(std::string_view)>& usable) {
    const fs::path copy = copyOf(path);
    const bool ownExists = isThere(path), copyExists = isThere(copy);
    KeptContents contents{readFile(path), KeptContents::Found::Intact};
    if (contents.bytes && usable(*contents.bytes)) {
        // Most launches find the two equal, which a comparison a part at a time tells without reading the copy whole.
        if (!gathered.contains(copy) && !writer().writes(copy) && holds(copy, *contents.bytes)) return contents;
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

bool savingHasFailed() {
    takeWriterOutcomes();
    return failedToSave;
}

bool waitsToBeSaved(const fs::path& path) {
    takeWriterOutcomes();
    return unsaved.contains(path) || (openBatches == 0 && gathered.contains(path));
}

bool saveUnsaved() {
    takeWriterOutcomes();
    if (openBatches == 0 && !gathered.empty()) writeGathered();
    // In the order of the names, which puts a file before its copy. One that the writer has yet to write is left to it.
    for (auto file = unsaved.begin(); file != unsaved.end();) {
        if (writer().writes(file->first)) {
            ++file;
            continue;
        }
        file = replaceNow(file->first, file->second) ? unsaved.erase(file) : std::next(file);
    }
    return unsaved.empty() && gathered.empty();
}

FileBatch::FileBatch(Writes writes) : writes_(writes) { ++openBatches; }

bool FileBatch::gathering() { return openBatches > 0; }

bool FileBatch::commit() {
    if (std::exchange(open_, false)) --openBatches;
    return openBatches == 0 && (gathered.empty() || (writes_ == Writes::Soon && handGatheredOver()) || writeGathered());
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
    waitForWritesTo(path);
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
