// Every sync of a file or folder that the process makes, seen on the thread that makes it: for tests of what reaches
// the disk when, and of which thread waits for it.
#pragma once

#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace puffmere {

// Told of each sync while it lives, after the system's own has run.
class SyncWatch {
public:
    SyncWatch();
    virtual ~SyncWatch();
    SyncWatch(const SyncWatch&) = delete;
    SyncWatch& operator=(const SyncWatch&) = delete;

    virtual void synced(int descriptor, bool succeeded) = 0;
};

// The path that a descriptor is open on; empty when it cannot be told.
std::string pathOf(int descriptor);

// Which thread synced each file below a folder, or one of several folders and files (every file, for none), while it
// lives. A file's draft beside it counts as the file.
class SyncThreads : public SyncWatch {
public:
    explicit SyncThreads(const std::filesystem::path& folder) : SyncThreads(std::vector{folder}) {}
    explicit SyncThreads(const std::vector<std::filesystem::path>& places = {});

    // The files synced on the thread that runs the frames, by their paths, and how many syncs ran on other threads.
    std::set<std::string> onTheMainThread() const;
    int away() const;

    void synced(int descriptor, bool succeeded) override;

private:
    std::vector<std::string> places_;
    std::thread::id main_ = std::this_thread::get_id();
    mutable std::mutex mutex_;
    std::set<std::string> onMain_;
    int away_ = 0;
};

}  // namespace puffmere
