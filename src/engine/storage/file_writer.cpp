// The writer's thread: the replacements handed over, written one after another away from the frame, with what each
// came to for the main thread to take.
#include "engine/storage/file_writer.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>

#include "engine/storage/disk_files.h"
#include "engine/storage/safe_file.h"

namespace engine {

namespace fs = std::filesystem;

bool Writer::Job::touches(const fs::path& other) const {
    return other == path || (kept && other == copyOf(path)) || batch.contains(other);
}

const std::string* Writer::Job::bytesFor(const fs::path& other) const {
    if (const auto file = batch.find(other); file != batch.end()) return &file->second;
    return touches(other) ? &bytes : nullptr;
}

Writer::Writer() {
    // A child forked from the program (the bot's trials are) has no writer thread: it starts with nothing handed
    // over, and starts a thread of its own if it hands something over.
    ::pthread_atfork(finishWritesBeforeFork, nullptr, startChildAfresh);
}

Writer::~Writer() {
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Writer::hand(fs::path path, std::string bytes, bool kept) {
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

void Writer::handBatch(fs::path journal, std::string text, std::map<fs::path, std::string> files) {
    {
        const std::scoped_lock lock(mutex_);
        queue_.push_back({std::move(journal), std::move(text), false, std::move(files)});
        startUnlocked();
    }
    wake_.notify_all();
}

std::optional<std::string> Writer::pending(const fs::path& path) const {
    const std::scoped_lock lock(mutex_);
    for (auto job = queue_.rbegin(); job != queue_.rend(); ++job)
        if (const std::string* bytes = job->bytesFor(path)) return *bytes;
    if (const std::string* bytes = current_ ? current_->bytesFor(path) : nullptr) return *bytes;
    if (const auto outcome = outcomes_.find(path); outcome != outcomes_.end() && outcome->second.ofABatch)
        return outcome->second.failed;
    return std::nullopt;
}

bool Writer::writes(const fs::path& path) const {
    const std::scoped_lock lock(mutex_);
    return writesUnlocked(&path);
}

bool Writer::busy() const {
    const std::scoped_lock lock(mutex_);
    return writesUnlocked(nullptr);
}

void Writer::waitFor(const fs::path* path) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return !writesUnlocked(path); });
}

std::map<fs::path, Writer::Outcome> Writer::takeOutcomes() {
    const std::scoped_lock lock(mutex_);
    // Once all that was handed over before is accounted for, what is handed over is written again.
    if (!current_ && queue_.empty()) refusing_ = false;
    return std::exchange(outcomes_, {});
}

void Writer::startAfresh() {
    new (&mutex_) std::mutex;
    new (&wake_) std::condition_variable;
    new (&done_) std::condition_variable;
    new (&thread_) std::thread;
    queue_.clear();
    current_.reset();
}

void Writer::startUnlocked() {
    if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
}

Writer::Outcomes Writer::write(const Job& job) {
    bool changed = false;
    const bool written = !writeReplacement(job.path, job.bytes, changed);
    written_ += changed ? 1 : 0;
    // A copy newer than its file would lose to the file when both are read.
    const bool copied = !job.kept || (written && !writeReplacement(copyOf(job.path), job.bytes, changed));
    written_ += job.kept && changed ? 1 : 0;
    Outcomes outcomes{{job.path, {written ? std::nullopt : std::optional(job.bytes)}}};
    if (job.kept) outcomes.emplace_back(copyOf(job.path), Outcome{copied ? std::nullopt : std::optional(job.bytes)});
    return outcomes;
}

// Once the journal stands a kill leaves the next start to finish the batch. It is removed only once every file has
// landed: after a failure the batch is saved again whole, with the journal first, so that a disk that fails half way
// through never leaves half of it, such as a gift's coins without the mark that they were given.
Writer::Outcomes Writer::writeBatch(const Job& job) {
    bool changed = false;
    bool written = !writeReplacement(job.path, job.bytes, changed);
    // In the order of the names, which puts a file before its copy.
    for (const auto& [path, bytes] : job.batch) {
        written = written && !writeReplacement(path, bytes, changed);
        written_ += written && changed ? 1 : 0;
    }
    if (!written) return refused(job);
    ::unlink(job.path.c_str());
    syncFolder(job.path.parent_path());
    Outcomes outcomes;
    for (const auto& file : job.batch) outcomes.emplace_back(file.first, Outcome{});
    return outcomes;
}

// A job that is not written, each of its files to be saved again in one batch with the one that failed.
Writer::Outcomes Writer::refused(const Job& job) {
    Outcomes outcomes;
    if (job.batch.empty()) {
        outcomes.emplace_back(job.path, Outcome{job.bytes, true});
        if (job.kept) outcomes.emplace_back(copyOf(job.path), Outcome{job.bytes, true});
    }
    for (const auto& [path, bytes] : job.batch) outcomes.emplace_back(path, Outcome{bytes, true});
    return outcomes;
}

bool Writer::writesUnlocked(const fs::path* path) const {
    if (!path) return current_.has_value() || !queue_.empty();
    return (current_ && current_->touches(*path)) ||
           std::ranges::any_of(queue_, [&](const Job& job) { return job.touches(*path); });
}

void Writer::work() {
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

Writer& writer() {
    static Writer instance;
    return instance;
}

void Writer::finishWritesBeforeFork() { writer().waitFor(nullptr); }

void Writer::startChildAfresh() { writer().startAfresh(); }

}  // namespace engine
