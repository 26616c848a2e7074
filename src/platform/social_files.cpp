/*
 * Puts file changes on a queue for one writer thread and answers reads as though they had been
 * written already. Each hand-over gets the next ticket; under mutex_ its outcome for each file
 * goes into unwritten_ and its job into queue_. The writer takes one job at a time, does the disk
 * work with the mutex free, then drops that job's entries from unwritten_ and moves landed_ on.
 * Reads let unwritten_ override the disk. Tickets land in the order they were given, so one
 * comparison with landed_ covers the earlier hand-overs too.
 */
#include "platform/social_files.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/core/thread_lag.h"
#include "engine/storage/disk_files.h"
#include "engine/storage/safe_file.h"

namespace puffmere {

namespace fs = std::filesystem;

void SocialFiles::Writes::replace(fs::path path, std::string bytes) {
    steps_.push_back({std::move(path), Step::Kind::Replace, std::move(bytes)});
}

void SocialFiles::Writes::change(fs::path path, Change change) {
    steps_.push_back({std::move(path), Step::Kind::Change, {}, std::move(change)});
}

void SocialFiles::Writes::remove(fs::path path, bool mustBeThere) {
    steps_.push_back({std::move(path), Step::Kind::Remove, {}, {}, mustBeThere});
}

SocialFiles& SocialFiles::instance() {
    static SocialFiles files;
    return files;
}

SocialFiles::SocialFiles() {
    // A child forked from the game (the bot's trials are) starts with nothing handed over and no writer, and starts
    // one of its own when it hands something over.
    ::pthread_atfork(finishBeforeFork, nullptr, startChildAfresh);
    // A failure is told to the finish after it, and never to a test after the one whose writes failed.
    engine::atNewRun([] { instance().finish(); }, engine::Reach::Process);
}

SocialFiles::~SocialFiles() {
    {
        // Set under the mutex, or the writer could test the flag, miss the change and sleep
        // through the wake-up. It leaves only when the queue is empty, so the join waits for the
        // jobs still there.
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void SocialFiles::finishBeforeFork() { instance().finish(); }

// Runs in the child, where only the forking thread lives on. The mutex may have been copied while
// locked, and destroying or assigning over a joinable std::thread would end the process, so fresh
// objects are built in place with no destructor run. Making landed_ equal to handed_ lets waits in
// the child return at once.
void SocialFiles::startChildAfresh() {
    SocialFiles& files = instance();
    new (&files.mutex_) std::mutex;
    new (&files.wake_) std::condition_variable;
    new (&files.done_) std::condition_variable;
    new (&files.thread_) std::thread;
    files.queue_.clear();
    files.unwritten_.clear();
    files.landed_ = files.handed_;
}

// The caller holds mutex_: hand() needs this while it has the lock, and a std::mutex must not be
// locked twice by one thread. An entry without bytes is a removal that waits, and gives nothing
// even if the disk still has the file.
std::optional<std::string> SocialFiles::readUnlocked(const fs::path& path) const {
    if (const auto unwritten = unwritten_.find(path); unwritten != unwritten_.end()) return unwritten->second.bytes;
    return engine::readDisk(path);
}

std::optional<std::string> SocialFiles::read(const fs::path& path) const {
    const std::scoped_lock lock(mutex_);
    return readUnlocked(path);
}

bool SocialFiles::exists(const fs::path& path) const {
    {
        const std::scoped_lock lock(mutex_);
        if (const auto unwritten = unwritten_.find(path); unwritten != unwritten_.end())
            return unwritten->second.bytes.has_value();
    }
    std::error_code error;
    return fs::exists(path, error);
}

bool SocialFiles::onDisk(const fs::path& path) const {
    {
        const std::scoped_lock lock(mutex_);
        // A waiting replacement counts as well as a removal, since the disk may still hold the
        // older bytes.
        if (unwritten_.contains(path)) return false;
    }
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::vector<std::string> SocialFiles::names(const fs::path& folder) const {
    std::vector<std::string> names;
    // Held while the folder is read, so that a file that the writer has written meanwhile is on the disk or in memory.
    const std::scoped_lock lock(mutex_);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    for (const auto& [path, unwritten] : unwritten_) {
        // Paths are compared as text, so the folder must be spelt as in the paths handed over:
        // "a/b/" does not equal "a/b".
        if (path.parent_path() != folder) continue;
        const std::string name = path.filename().string();
        if (unwritten.bytes)
            names.push_back(name);
        else
            std::erase(names, name);
    }
    std::ranges::sort(names);
    // A file that is on the disk and also waits to be replaced was added twice; unique drops only
    // neighbours, hence the sort before it.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::shared_ptr<const SocialFiles::Landing> SocialFiles::hand(Writes writes) {
    auto landing = std::make_shared<Landing>();
    {
        const std::scoped_lock lock(mutex_);
        const Ticket ticket = ++handed_;
        for (const Writes::Step& step : writes.steps_) {
            std::optional<std::string> bytes;
            switch (step.kind) {
                case Writes::Step::Kind::Replace: bytes = step.bytes; break;
                // Sees what the earlier steps of this same hand-over leave, as they are in
                // unwritten_ by now.
                case Writes::Step::Kind::Change: try { bytes = step.change(readUnlocked(step.path));
                    } catch (const std::exception&) {
                        // The writer fails the same way, and the file stays as it is.
                        continue;
                    }
                    break;
                case Writes::Step::Kind::Remove: break;
            }
            // A later hand-over takes over the entry, ticket included. If tickets 4 and 5 both
            // write one file, the landing of 4 finds 5 here and leaves the entry, so reads never
            // fall back to the bytes of 4.
            unwritten_.insert_or_assign(step.path, Unwritten{std::move(bytes), ticket});
        }
        queue_.push_back({ticket, std::move(writes), landing});
        // Tested under the mutex, so that two first hand-overs cannot both start a writer.
        if (!thread_.joinable()) thread_ = std::thread([this] { work(); });
    }
    wake_.notify_all();
    return landing;
}

SocialFiles::Ticket SocialFiles::handed() const {
    const std::scoped_lock lock(mutex_);
    return handed_;
}

bool SocialFiles::landed(Ticket ticket) const {
    const std::scoped_lock lock(mutex_);
    return landed_ >= ticket;
}

void SocialFiles::waitFor(Ticket ticket) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return landed_ >= ticket; });
}

bool SocialFiles::finish() {
    std::unique_lock lock(mutex_);
    // Reads handed_ afresh at each wake-up, so what other threads hand over meanwhile is waited
    // for too, whereas waitFor() keeps to its one ticket.
    done_.wait(lock, [&] { return landed_ >= handed_; });
    return !std::exchange(failedSinceFinish_, false);
}

void SocialFiles::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Reached with an empty queue only when stopping.
            if (queue_.empty()) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        engine::lagBeforeJob();
        Landing landing = write(job.writes);
        if (landing.failed) engine::logWarning("the social network's files: {}", landing.failure);
        {
            // The landing is filled under the same lock that moves landed_, so whoever has seen
            // the ticket landed can read it without a lock.
            const std::scoped_lock lock(mutex_);
            *job.landing = std::move(landing);
            failedSinceFinish_ |= job.landing->failed;
            // Done after a failure too: from then on reads show what the disk really holds.
            std::erase_if(unwritten_, [&](const auto& entry) { return entry.second.ticket == job.ticket; });
            landed_ = job.ticket;
        }
        done_.notify_all();
    }
}

SocialFiles::Landing SocialFiles::write(const Writes& writes) {
    std::error_code error;
    engine::makeFolders(writes.locked_, error);
    // The other game's writer waits here while this one writes, and this one while the other does; the system lifts
    // the lock when the descriptor is closed, or the game ends however it ends.
    const int folder = ::open(writes.locked_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0)
        while (::flock(folder, LOCK_EX) != 0 && errno == EINTR) {
        }
    Landing landing;
    const auto fail = [&](const fs::path& path, std::string_view cause) {
        landing = {true, fmt::format("cannot write {}: {}", path.filename().string(), cause)};
    };
    for (const Writes::Step& step : writes.steps_) {
        try {
            if (step.kind == Writes::Step::Kind::Remove) {
                // A missing file is no error to fs::remove: it returns false and leaves the error
                // clear, which tells the three cases below apart.
                const bool removed = fs::remove(step.path, error);
                if (error) {
                    fail(step.path, error.message());
                } else if (removed) {
                    engine::syncFolder(step.path.parent_path());
                } else if (step.mustBeThere) {
                    landing = {true, fmt::format("{} is gone", step.path.filename().string())};
                }
            } else {
                // The change is made again here, with the folder locked, on what the disk holds
                // now. If a count was 3 at the hand-over and the other game has since made it 4,
                // it is given 4.
                const std::string bytes =
                    step.kind == Writes::Step::Kind::Replace ? step.bytes : step.change(engine::readDisk(step.path));
                bool changed = false;
                if (const std::optional<int> cause = engine::writeReplacement(step.path, bytes, changed))
                    fail(step.path, std::strerror(*cause));
            }
        } catch (const std::exception& exception) {
            // An exception let out of the writer's thread would end the process, so it becomes a
            // failed landing.
            fail(step.path, exception.what());
        }
        if (landing.failed) break;
    }
    if (folder >= 0) ::close(folder);
    return landing;
}

}  // namespace puffmere
