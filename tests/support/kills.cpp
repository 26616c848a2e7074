#include "support/kills.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <system_error>
#include <thread>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// The whole script waits in a pipe whose writing end stays open until the kill. At the end of the script the driver
// waits for more, so it never ends by itself: a script that only takes long on a slow disk can take less than a second
// on a fast one, where writes are nearly free.
class Script {
public:
    explicit Script(const std::string& text) {
        if (pipe2(ends_, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
        const int room = fcntl(ends_[1], F_SETPIPE_SZ, static_cast<int>(text.size()));
        if (room < static_cast<int>(text.size())) throw std::runtime_error("the script does not fit in a pipe");
        for (std::string_view left = text; !left.empty();) {
            const ssize_t written = write(ends_[1], left.data(), left.size());
            if (written < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "write");
            if (written > 0) left.remove_prefix(static_cast<size_t>(written));
        }
    }
    Script(const Script&) = delete;
    ~Script() {
        for (const int end : ends_) close(end);
    }

    int readingEnd() const { return ends_[0]; }

private:
    int ends_[2] = {-1, -1};
};

std::string lastLines(const fs::path& file) {
    constexpr size_t enough = 4000;
    std::ifstream in(file);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    return text.size() > enough ? text.substr(text.size() - enough) : text;
}

// How long the process's threads have waited for a core while they were ready to run, all told; nothing where the
// system does not count it.
std::chrono::nanoseconds waitedForACore(pid_t process) {
    std::chrono::nanoseconds waited{};
    std::error_code error;
    for (const fs::directory_entry& thread : fs::directory_iterator(fmt::format("/proc/{}/task", process), error)) {
        std::ifstream in(thread.path() / "schedstat");
        long long running = 0, waiting = 0;
        if (in >> running >> waiting) waited += std::chrono::nanoseconds(waiting);
    }
    return waited;
}

}  // namespace

Killed killDuring(const fs::path& data, const std::string& script, std::chrono::milliseconds lifetime,
                  const std::vector<std::string>& options, const char* point) {
    const TemporaryFolder scratch;
    const fs::path output = scratch.path() / "answers", log = scratch.path() / "log";
    const std::string program = (programFolder() / "puffmere-drive").string(), folder = data.string();
    const Script input(script);

    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_adddup2(&streams, input.readingEnd(), STDIN_FILENO);
    posix_spawn_file_actions_addopen(&streams, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&streams, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<const char*> arguments{program.c_str(), "--data-dir", folder.c_str(), "--now", "1773144000"};
    for (const std::string& option : options) arguments.push_back(option.c_str());
    arguments.push_back(nullptr);
    // The kill point goes to this child alone, so that two devices can be started side by side.
    const std::string killAt = fmt::format("PUFFMERE_KILL_AT={}", point ? point : "");
    std::vector<char*> environment;
    for (char** variable = environ; *variable; ++variable)
        if (!std::string_view(*variable).starts_with("PUFFMERE_KILL_AT=")) environment.push_back(*variable);
    if (point) environment.push_back(const_cast<char*>(killAt.c_str()));
    environment.push_back(nullptr);
    pid_t child = 0;
    const int failure = posix_spawn(&child, program.c_str(), &streams, nullptr, const_cast<char**>(arguments.data()),
                                    environment.data());
    posix_spawn_file_actions_destroy(&streams);
    if (failure != 0) throw std::system_error(failure, std::generic_category(), program);

    // One that kills itself at a point of its own need not be waited for. Its lifetime is the time it could go on
    // with its script: on a busy machine, where it waits its turn for a core, it would otherwise be killed before it
    // reached what a kill at that moment means to interrupt.
    int status = 0;
    bool ended = false;
    const auto started = std::chrono::steady_clock::now();
    for (auto lived = std::chrono::steady_clock::duration(); !ended && lived < lifetime;
         lived = std::chrono::steady_clock::now() - started - waitedForACore(child)) {
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(lifetime - lived, std::chrono::milliseconds(10)));
        ended = waitpid(child, &status, WNOHANG) == child;
    }
    if (!ended) {
        kill(child, SIGKILL);
        while (waitpid(child, &status, 0) < 0)
            if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    }

    Killed killed{.atItsPoint = ended};
    int answered = 0;
    std::ifstream answers(output);
    for (std::string line; std::getline(answers, line); ++answered) {
        Json answer = Json::parse(line, nullptr, false);
        if (answer.contains("unlocked")) killed.lastState = answer;
        killed.answers.push_back(std::move(answer));
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "it ended by itself, with status " << status << ", after " << answered << " answers; its log ends:\n"
        << lastLines(log);
    return killed;
}

DiskCopies::DiskCopies() {
    engine::diskChanged.subscribe(&watcher_, [this] { keep(); });
}

void DiskCopies::keep() {
    fs::copy(engine::dataFolder(), folders_.emplace_back(copies_.path() / std::to_string(folders_.size())),
             fs::copy_options::recursive);
}

void DiskCopies::stop() { engine::diskChanged.unsubscribe(&watcher_); }

}  // namespace puffmere
