// The files of the social network on this machine (the cloud folder's social/): read where they are asked for, and
// written by a thread of their own, in the order they were handed over, each synced, so that no frame waits for the
// disk. What was handed over and is not on the disk yet is read back from memory. Two games on one cloud folder share
// the folder: a hand-over is written under a lock of the folder that the other game's writer takes too, and a change
// that depends on what a file holds is made to the file as it stands on the disk then, so that neither game's write
// loses the other's.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/paths.h"

namespace puffmere {

class SocialFiles {
public:
    // What a file is to hold, given what it holds (nothing when it is missing). Made once for what is read back at
    // once, and again by the writer on what the disk holds then: it must depend on nothing else.
    using Change = std::function<std::string(const std::optional<std::string>& held)>;

    // Changes that are written together, in order, under the lock of one folder. The first that fails ends them.
    class Writes {
    public:
        Writes() = default;
        explicit Writes(std::filesystem::path locked) : locked_(std::move(locked)) {}

        void replace(std::filesystem::path path, std::string bytes);
        void change(std::filesystem::path path, Change change);
        // A removal that finds no file fails the writes when `mustBeThere` is set: of two games that remove one file,
        // only one succeeds.
        void remove(std::filesystem::path path, bool mustBeThere = false);
        bool empty() const { return steps_.empty(); }

    private:
        friend class SocialFiles;
        struct Step {
            std::filesystem::path path;
            enum class Kind { Replace, Change, Remove } kind;
            std::string bytes;
            Change change;
            bool mustBeThere = false;
        };
        std::filesystem::path locked_;
        std::vector<Step> steps_;
    };

    // What the writer made of a hand-over, once `landed` says that it is done.
    struct Landing {
        bool failed = false;
        std::string failure;
    };
    using Ticket = std::uint64_t;

    // The process's one.
    static SocialFiles& instance();

    SocialFiles();
    // Writes all that was handed over.
    ~SocialFiles();
    SocialFiles(const SocialFiles&) = delete;
    SocialFiles& operator=(const SocialFiles&) = delete;

    // As the writes handed over leave it.
    std::optional<std::string> read(const std::filesystem::path& path) const;
    bool exists(const std::filesystem::path& path) const;
    // Whether it is on the disk now, written whole, and no removal of it waits.
    bool onDisk(const std::filesystem::path& path) const;
    // The names of the files in the folder, sorted.
    std::vector<std::string> names(const std::filesystem::path& folder) const;

    // Hands the writes over; what they come to, filled in once the ticket has landed.
    std::shared_ptr<const Landing> hand(Writes writes);
    // The ticket of the last hand-over: once it has landed, so has everything handed over until now.
    Ticket handed() const;
    bool landed(Ticket ticket) const;
    void waitFor(Ticket ticket);
    // Waits until everything handed over is on the disk; false when anything handed over since the last call failed.
    bool finish();

private:
    struct Job {
        Ticket ticket;
        Writes writes;
        std::shared_ptr<Landing> landing;
    };
    // What memory holds of a file until the writer has written it: its bytes, or nothing for a removal.
    struct Unwritten {
        std::optional<std::string> bytes;
        Ticket ticket;
    };

    static void finishBeforeFork();
    static void startChildAfresh();

    std::optional<std::string> readUnlocked(const std::filesystem::path& path) const;
    void work();
    static Landing write(const Writes& writes);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    std::map<std::filesystem::path, Unwritten> unwritten_;
    Ticket handed_ = 0;
    Ticket landed_ = 0;
    bool failedSinceFinish_ = false;
    bool stopping_ = false;
    // Started by the first hand-over.
    std::thread thread_;
    // Every temporary folder waits for all that was handed over before it goes.
    engine::WritesIntoFolders awaited_{[this] { waitFor(handed()); }};
};

}  // namespace puffmere
