/*
 * Gives the tools their access to files, child programs, threads and temporary folders, and
 * reports failures through fail. run keeps its child's output in a ScratchFolder, whose destructor
 * clears it away on success and failure alike. As each call makes its own folder, jobs of
 * inParallel can call run at the same time.
 */
#include "pack/host.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "pack/text.h"

namespace pack {

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) fail("cannot read {}", file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return std::move(bytes).str();
}

void writeFile(const fs::path& file, std::string_view bytes) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    // The flush comes before the test because a buffered write may fail only when it reaches the
    // disk.
    if (!(out << bytes).flush()) fail("cannot write {}", file.string());
}

std::vector<fs::path> filesUnder(const fs::path& root, std::string_view extension) {
    // A root that is itself a file is returned whatever its name or extension.
    if (fs::is_regular_file(root)) return {root};
    std::vector<fs::path> files;
    if (!fs::is_directory(root)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const bool hidden = entry.path().filename().string().starts_with('.');
        const bool wanted = extension.empty() || entry.path().extension() == extension;
        if (entry.is_regular_file() && wanted && !hidden) files.push_back(entry.path());
    }
    // Directory iteration has no set order; sorting makes the result repeatable.
    std::ranges::sort(files);
    return files;
}

std::string run(const std::vector<std::string>& command) {
    const ScratchFolder scratch;
    const fs::path log = scratch / "log";
    std::vector<char*> arguments;
    arguments.reserve(command.size() + 1);
    // These pointers borrow from command, which must hold at least the program's name.
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);

    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_addopen(&streams, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&streams, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT, 0600);
    // Must follow the opening of the log, as actions run in the order they were added. Sharing one
    // open file keeps the two streams from overwriting each other.
    posix_spawn_file_actions_adddup2(&streams, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int error = posix_spawnp(&child, arguments[0], &streams, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&streams);
    if (error != 0) fail("cannot start {}: {}", command[0], std::generic_category().message(error));

    int status = 0;
    // A status other than 0 covers an exit code as well as death by a signal.
    if (waitpid(child, &status, 0) < 0 || status != 0) fail("{} failed: {}", command[0], trimmed(readFile(log)));
    return readFile(log);
}

void inParallel(size_t count, const std::function<void(size_t)>& job) {
    std::atomic<size_t> next = 0;
    std::mutex mutex;
    // A set, so that the same message from many jobs is reported once.
    std::set<std::string> failures;
    const auto work = [&] {
        for (size_t i = next++; i < count; i = next++) {
            try {
                job(i);
            } catch (const std::exception& error) {
                const std::lock_guard lock(mutex);
                failures.insert(error.what());
            }
        }
    };
    {
        // The caller works too, so 3 jobs on 8 cores start 2 helpers, and an unknown core count of
        // 0 starts none. Leaving this block joins the helpers, after which failures can be read
        // without the lock.
        std::vector<std::jthread> helpers;
        while (helpers.size() + 1 < std::min<size_t>(count, std::thread::hardware_concurrency())) {
            helpers.emplace_back(work);
        }
        work();
    }
    if (!failures.empty()) fail("{}", fmt::join(failures, "\n"));
}

ScratchFolder::ScratchFolder(const fs::path& parent) {
    fs::create_directories(parent);
    // mkdtemp replaces the X's in place, so path_ is set only afterwards.
    std::string name = parent / "puffmere-XXXXXX";
    if (!mkdtemp(name.data())) fail("cannot make a folder in {}", parent.string());
    path_ = name;
}

ScratchFolder::~ScratchFolder() {
    // With an error_code, a failed removal is ignored instead of throwing out of the destructor,
    // which would end the program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

}  // namespace pack
