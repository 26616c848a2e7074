#include "support/held_write.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <thread>
#include <utility>

#include "engine/storage/safe_file.h"

namespace puffmere {

HeldWrite::HeldWrite(const std::filesystem::path& file) : draft_(file.string() + ".new") {
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    // Open at this end, the pipe lets the writer open the draft at once, and a page fills it.
    if (::mkfifo(draft_.c_str(), 0600) != 0 || (pipe_ = ::open(draft_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
        throw std::runtime_error("cannot make the pipe " + draft_.string());
    ::fcntl(pipe_, F_SETPIPE_SZ, static_cast<int>(::sysconf(_SC_PAGESIZE)));
}

void HeldWrite::untilBegun() {
    pollfd begun{pipe_, POLLIN, 0};
    while (::poll(&begun, 1, -1) < 0 && errno == EINTR) {
    }
}

std::string HeldWrite::letGo() {
    if (pipe_ < 0) return written_;
    // The bytes that the writer has still to put in the pipe land in a file of their own in the draft's place, which
    // the writer renames as it would have renamed the draft. A writer that has not begun the file writes that one.
    ::unlink(draft_.c_str());
    const int landing = ::open(draft_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ::fcntl(pipe_, F_SETFL, 0);
    std::atomic<bool> done = false;
    std::thread drain([&] {
        char buffer[1 << 16];
        while (true) {
            const ssize_t count = ::read(pipe_, buffer, sizeof buffer);
            if (count > 0) {
                written_.append(buffer, static_cast<size_t>(count));
                for (ssize_t put = 0; landing >= 0 && put < count;) {
                    const ssize_t now = ::write(landing, buffer + put, static_cast<size_t>(count - put));
                    if (now < 0 && errno != EINTR) break;
                    if (now > 0) put += now;
                }
            } else if (count == 0 || errno != EINTR) {
                // No writer holds the pipe now; one that was opening it as the draft went still may.
                if (done) return;
                std::this_thread::yield();
            }
        }
    });
    engine::finishWrites();
    done = true;
    drain.join();
    // A landing that no writer took is no file of the game's.
    struct stat taken{}, there{};
    if (landing >= 0 && ::fstat(landing, &taken) == 0 && ::stat(draft_.c_str(), &there) == 0 &&
        taken.st_ino == there.st_ino)
        ::unlink(draft_.c_str());
    if (landing >= 0) ::close(landing);
    ::close(std::exchange(pipe_, -1));
    return written_;
}

}  // namespace puffmere
