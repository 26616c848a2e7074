// The writer's thread: the replacements and removals handed over, made one after another away from the frame, with
// what each came to for the main thread to take.
#include "engine/storage/file_writer.h"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <tuple>

#include "engine/core/thread_lag.h"
#include "engine/storage/disk_files.h"
#include "engine/storage/safe_file.h"

namespace engine {

namespace fs = std::filesystem;

bool Writer::Job::touches(const fs::path& other) const {
    return other == path || (kept && other == copyOf(path)) || batch.contains(other);
}

const Writer::Bytes* Writer::Job::bytesFor(const fs::path& other) const {
    // A batch's journal is gone once the batch stands.
    static const Bytes none;
    if (const auto file = batch.find(other); file != batch.end()) return &file->second;
    if (!batch.empty()) return other == path ? &none : nullptr;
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

void Writer::hand(fs::path path, Bytes bytes, bool kept) { take({std::move(path), std::move(bytes), kept}); }

void Writer::handBatch(fs::path journal, Files files, JournalOf journalOf) {
    take({std::move(journal), nullptr, false, std::move(files), 0, 0, journalOf});
}

void Writer::take(Job job) {
    job.watched = diskChanged.hasHandlers();
    {
        const std::scoped_lock lock(mutex_);
        job.since = job.number = ++handed_;
        // The last one handed over, if it has not begun and replaces the same file, writes nothing that this one
        // would not write over: this one takes its place. One further back must stay where it is, lest the disk take
        // a later state of this file before an earlier one of a file saved in between. A batch has no bytes of its own.
        Job* last = queue_.empty() ? nullptr : &queue_.back();
        if (last && last->path == job.path && last->kept == job.kept && last->bytes && job.bytes) {
            job.since = last->since;
            *last = std::move(job);
        } else
            queue_.push_back(std::move(job));
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    wake_.notify_all();
}

std::optional<Writer::Bytes> Writer::pending(const fs::path& path) const {
    const std::scoped_lock lock(mutex_);
    for (auto job = queue_.rbegin(); job != queue_.rend(); ++job)
        if (const Bytes* bytes = job->bytesFor(path)) return *bytes;
    if (const Bytes* bytes = current_ ? current_->bytesFor(path) : nullptr) return *bytes;
    if (const auto refused = refusals_.files.find(path); refused != refusals_.files.end()) return refused->second;
    return std::nullopt;
}

std::uint64_t Writer::handed() const {
    const std::scoped_lock lock(mutex_);
    return handed_;
}

std::uint64_t Writer::finished() const {
    const std::scoped_lock lock(mutex_);
    return finished_;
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

Writer::Refusals Writer::takeRefusals() {
    std::unique_lock lock(mutex_);
    // The main thread learns of a refusal now: what was handed over until now is refused with it, by the writer, which
    // touches no disk for it and is done with it as with any other job; what the main thread hands over from here on
    // knows of the refusal, and is written.
    if (refusing_) {
        done_.wait(lock, [&] { return !current_ && queue_.empty(); });
        refusing_ = false;
    }
    return std::exchange(refusals_, {});
}

void Writer::startAfresh() {
    new (&mutex_) std::mutex;
    new (&wake_) std::condition_variable;
    new (&done_) std::condition_variable;
    new (&thread_) std::thread;
    queue_.clear();
    current_.reset();
}

// Each change is shown to what watched the disk when the job was handed over, which waits for it meanwhile.
Writer::Failure Writer::leave(const Job& job, const fs::path& path, const Bytes& bytes, bool counted) {
    bool changed = false;
    if (const std::optional<int> cause =
            bytes ? writeReplacement(path, *bytes, changed) : removeFromDisk(path, changed))
        return Failure{{path, *cause}};
    written_ += counted && changed ? 1 : 0;
    if (changed && job.watched) diskChanged.raise();
    return std::nullopt;
}

// A batch's journal is written first: once it stands a kill leaves the next start to finish the batch. It is removed
// only once every file has landed: after a failure the batch is saved again whole, with the journal first, so that a
// disk that fails half way through never leaves half of it, such as a gift's coins without the mark that they were
// given. The files go in the order of their names, which puts a file before its copy: a copy newer than its file would
// lose to the file when both are read.
Writer::Failure Writer::write(const Job& job) {
    const bool batch = !job.batch.empty();
    Failure failure;
    if (batch)
        failure = leave(job, job.path,
                        std::make_shared<const std::string>(job.journalOf(job.path.parent_path(), job.batch)), false);
    const Files files = filesOf(job);
    for (auto file = files.begin(); !failure && file != files.end(); ++file)
        failure = leave(job, file->first, file->second, true);
    if (failure || !batch) return failure;
    ::unlink(job.path.c_str());
    syncFolder(job.path.parent_path());
    if (job.watched) diskChanged.raise();
    return std::nullopt;
}

// Each file of a job that is not written, with what it was to take.
Writer::Files Writer::filesOf(const Job& job) {
    if (!job.batch.empty()) return job.batch;
    Files files{{job.path, job.bytes}};
    if (job.kept) files.emplace(copyOf(job.path), job.bytes);
    return files;
}

void Writer::refuse(const Job& job, const Failure& failure, bool unjournaled) {
    if (!std::exchange(refusing_, true)) refusals_.since = job.since;
    if (failure && refusals_.first.empty()) std::tie(refusals_.first, refusals_.cause) = *failure;
    refusals_.unjournaled = refusals_.unjournaled || unjournaled;
    // The newer bytes of a file stay.
    Files files = filesOf(job);
    files.merge(refusals_.files);
    refusals_.files = std::move(files);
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
        // After a refusal, what was handed over behind it would land before it, or beside a journal that could bring
        // older bytes back over it: it waits with it instead, until the main thread has heard of the refusal.
        const bool refusing = refusing_;
        lock.unlock();
        lagBeforeJob();
        const Failure failure = refusing ? std::nullopt : write(*current_);
        lock.lock();
        // A batch that the disk refused once its journal was written stands in that journal still; one whose journal
        // the disk refused stands in none, as a single file does.
        if (refusing || failure)
            refuse(*current_, failure,
                   refusing || current_->batch.empty() || (failure && failure->first == current_->path));
        finished_ = current_->number;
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
