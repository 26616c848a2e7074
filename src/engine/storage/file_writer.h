// The writer that makes the data folder's replacements and removals away from the frame, one after another in the order
// they were handed over, so that the disk takes the files' states in the order they were saved. The main thread hands
// them over and learns how they went; the writer touches nothing else of the program's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/paths.h"

namespace engine {

class Writer {
public:
    // A file's new bytes, or none where it is to go. Shared, never changed once handed over: a kept file and its copy,
    // a batch's file and its journal, and the saver that enciphers a veteran's megabytes again in their room once the
    // writer is done with them, all take the same bytes.
    using Bytes = std::shared_ptr<const std::string>;
    using Files = std::map<std::filesystem::path, Bytes>;
    // What a batch's journal holds of its files, whose names are in the journal's folder: made by the writer, since a
    // veteran's level progress and its copy make megabytes of it.
    using JournalOf = std::string (*)(const std::filesystem::path& folder, const Files& files);

    struct Job {
        std::filesystem::path path;
        Bytes bytes;
        // The file and then its copy.
        bool kept = false;
        // For a batch, its files, written after `path`, which is then its journal, made of them by `journalOf`.
        Files batch;
        // Its place among all that was handed over, from 1, and that of the first one whose place it took.
        std::uint64_t number = 0;
        std::uint64_t since = 0;
        JournalOf journalOf = nullptr;
        // Made while something watched every change of the disk, to which it shows each of its own.
        bool watched = false;

        bool touches(const std::filesystem::path& other) const;
        // What it leaves in the file, if it writes or removes it.
        const Bytes* bytesFor(const std::filesystem::path& other) const;
    };

    Writer();
    ~Writer();

    // A replacement, or a removal for no bytes.
    void hand(std::filesystem::path path, Bytes bytes, bool kept);
    void handBatch(std::filesystem::path journal, Files files, JournalOf journalOf);

    // What the file will hold once all that was handed over for it is written, those that failed included; nothing
    // when nothing waits for it.
    std::optional<Bytes> pending(const std::filesystem::path& path) const;

    // The number of the last job handed over, and of the last that is done with: all up to it are.
    std::uint64_t handed() const;
    std::uint64_t finished() const;

    bool writes(const std::filesystem::path& path) const;
    bool busy() const;

    // Until nothing handed over for the file is left to write; or, for none, until nothing at all is.
    void waitFor(const std::filesystem::path* path);

    // What the disk refused since the last call, by file: the bytes that the file was to take (none for a removal).
    // After a refusal, what was handed over behind it is refused too, without touching the disk, so that nothing
    // saved after a refused file lands before it: all of it is to be saved again as one batch. `unjournaled` tells
    // that some of it stands in no journal.
    struct Refusals {
        // The first file that the disk refused, and the cause.
        std::filesystem::path first;
        int cause = 0;
        // The place of the first save refused: all that was handed over before it is on the disk.
        std::uint64_t since = 0;
        Files files;
        bool unjournaled = false;
    };
    Refusals takeRefusals();

    // Files that it changed on the disk since the program started.
    int written() const { return written_; }

    // In a forked child, whose copy of the writer's state stands as the parent's threads left it.
    void startAfresh();

private:
    // The file that the disk refused, and the cause; nothing where it took all of a job.
    using Failure = std::optional<std::pair<std::filesystem::path, int>>;

    static void finishWritesBeforeFork();
    static void startChildAfresh();

    void take(Job job);
    Failure leave(const Job& job, const std::filesystem::path& path, const Bytes& bytes, bool counted);
    Failure write(const Job& job);
    static Files filesOf(const Job& job);
    void refuse(const Job& job, const Failure& failure, bool unjournaled);
    bool writesUnlocked(const std::filesystem::path* path) const;
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    std::optional<Job> current_;
    Refusals refusals_;
    // Set by a refusal, until the main thread has learnt of it.
    bool refusing_ = false;
    std::uint64_t handed_ = 0;
    std::uint64_t finished_ = 0;
    bool stopping_ = false;
    std::atomic<int> written_ = 0;
    // Started by the first replacement handed over; the program's end waits for it to finish them all.
    std::thread thread_;
    // Every temporary folder waits for all that was handed over before it goes.
    WritesIntoFolders awaited_{[this] { waitFor(nullptr); }};
};

// The program's one writer.
Writer& writer();

}  // namespace engine
