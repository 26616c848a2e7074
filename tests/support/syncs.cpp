/*
 * Defining fsync and fdatasync in the program puts them ahead of the C library's, so calls that
 * look the names up reach these first. Each runs the system's function, then passes the outcome to
 * the registered watches, still on the calling thread. A watch joins the shared list as it is
 * constructed and leaves it as it is destroyed. SyncThreads is one such watch, which sorts what it
 * is told by path and by thread.
 */
#include "support/syncs.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace puffmere {
namespace {

std::mutex watchesMutex;
std::vector<SyncWatch*>& watches() {
    static std::vector<SyncWatch*> all;
    return all;
}

// Each of the two syncs goes on to the system's own of that name.
using Sync = int (*)(int);
int watchedSync(Sync real, int descriptor) {
    const int result = real(descriptor);
    const std::lock_guard lock(watchesMutex);
    // The list stays locked through these calls, so a watch that synced a file or made another
    // watch from here would deadlock.
    for (SyncWatch* watch : watches()) watch->synced(descriptor, result == 0);
    return result;
}

}  // namespace

SyncWatch::SyncWatch() {
    const std::lock_guard lock(watchesMutex);
    watches().push_back(this);
}

SyncWatch::~SyncWatch() {
    const std::lock_guard lock(watchesMutex);
    std::erase(watches(), this);
}

std::string pathOf(int descriptor) {
    char path[4096];
    // readlink writes no terminating null, so the string is built from the length; a failure gives
    // -1 and so an empty path.
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

SyncThreads::SyncThreads(const std::vector<std::filesystem::path>& places) {
    for (const std::filesystem::path& place : places) places_.push_back(place.string());
}

std::set<std::string> SyncThreads::onTheMainThread() const {
    const std::lock_guard lock(mutex_);
    return onMain_;
}

int SyncThreads::away() const {
    const std::lock_guard lock(mutex_);
    return away_;
}

void SyncThreads::synced(int descriptor, bool) {
    const std::string path = pathOf(descriptor);
    if (path.empty()) return;
    // A bare prefix would not do: "/a/save" takes in "/a/save/x" and "/a/save.tmp" but not
    // "/a/saves". The character after the prefix is read only when the path is longer.
    const bool watched = places_.empty() || std::ranges::any_of(places_, [&](const std::string& place) {
                             return path.starts_with(place) && (path.size() == place.size() ||
                                                                path[place.size()] == '/' || path[place.size()] == '.');
                         });
    if (!watched) return;
    const std::lock_guard lock(mutex_);
    if (std::this_thread::get_id() == main_)
        onMain_.insert(path);
    else
        ++away_;
}

}  // namespace puffmere

// Every sync of the process passes here on its way to the system's.
extern "C" int fsync(int descriptor) {
    // RTLD_NEXT looks past this definition; a plain call to fsync here would call itself without
    // end.
    static const auto real = reinterpret_cast<puffmere::Sync>(::dlsym(RTLD_NEXT, "fsync"));
    return puffmere::watchedSync(real, descriptor);
}
extern "C" int fdatasync(int descriptor) {
    static const auto real = reinterpret_cast<puffmere::Sync>(::dlsym(RTLD_NEXT, "fdatasync"));
    return puffmere::watchedSync(real, descriptor);
}
