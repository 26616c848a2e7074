// The writer that makes replacements away from the frame, one after another in the order they were handed over. The
// main thread hands them over and learns how they went; the writer touches nothing else of the program's.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

class Writer {
public:
    struct Job {
        std::filesystem::path path;
        std::string bytes;
        // The file and then its copy.
        bool kept = false;
        // For a batch, its files, written after `path`, which is then its journal holding `bytes`.
        std::map<std::filesystem::path, std::string> batch;

        bool touches(const std::filesystem::path& other) const;
        // What it writes into the file, if it writes it.
        const std::string* bytesFor(const std::filesystem::path& other) const;
    };

    Writer();
    ~Writer();

    void hand(std::filesystem::path path, std::string bytes, bool kept);
    void handBatch(std::filesystem::path journal, std::string text, std::map<std::filesystem::path, std::string> files);

    // The newest bytes handed over for the file and not written yet, those of a batch that failed included.
    std::optional<std::string> pending(const std::filesystem::path& path) const;

    bool writes(const std::filesystem::path& path) const;
    bool busy() const;

    // Until nothing handed over for the file is left to write; or, for none, until nothing at all is.
    void waitFor(const std::filesystem::path* path);

    // What a file written since the last call failed to take: nothing where it took its bytes. A file of a batch that
    // failed is to be saved again with the rest of that batch, whose journal still stands.
    struct Outcome {
        std::optional<std::string> failed;
        bool ofABatch = false;
    };
    std::map<std::filesystem::path, Outcome> takeOutcomes();

    // Files that it changed on the disk since the program started.
    int written() const { return written_; }

    // In a forked child, whose copy of the writer's state stands as the parent's threads left it.
    void startAfresh();

private:
    // For each file that a job wrote, what it failed to take.
    using Outcomes = std::vector<std::pair<std::filesystem::path, Outcome>>;

    static void finishWritesBeforeFork();
    static void startChildAfresh();

    void startUnlocked();
    Outcomes write(const Job& job);
    Outcomes writeBatch(const Job& job);
    static Outcomes refused(const Job& job);
    bool writesUnlocked(const std::filesystem::path* path) const;
    void work();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Job> queue_;
    std::optional<Job> current_;
    std::map<std::filesystem::path, Outcome> outcomes_;
    // Set by a batch that failed, until the main thread has taken all that was handed over before it learnt of it.
    bool refusing_ = false;
    bool stopping_ = false;
    std::atomic<int> written_ = 0;
    // Started by the first replacement handed over; the program's end waits for it to finish them all.
    std::thread thread_;
};

// The program's one writer.
Writer& writer();

}  // namespace engine
