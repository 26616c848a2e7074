#include "support/kills.h"

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "support/drive_process.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

std::string pointVariable(const char* point) { return fmt::format("PUFFMERE_KILL_AT={}", point ? point : ""); }

std::vector<std::string> withTheKill(std::vector<std::string> options, const Kill& kill) {
    if (kill.frame > 0) options.insert(options.end(), {"--kill-after-frame", std::to_string(kill.frame)});
    return options;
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

DriveLaunch::DriveLaunch(const fs::path& data, const std::vector<std::string>& options, const Kill& kill)
    : kill_(kill) {
    // A line written to a game that was killed meanwhile fails; it must not end the tests.
    signal(SIGPIPE, SIG_IGN);
    // The kill point goes to this child alone, so that two devices can be started side by side.
    const DriveProcess process = spawnDrive(data, withTheKill(options, kill), {pointVariable(kill.point)});
    child_ = process.id;
    input_ = process.input;
    output_ = process.output;
    if (kill_.lifetime) watchdog_ = std::thread([this] { killWhenDue(); });
}

// Its lifetime is the time it could go on with its script: on a busy machine, where it waits its turn for a core, it
// would otherwise be killed before it reached what a kill at that moment means to interrupt. One that died by itself
// is not waited for.
void DriveLaunch::killWhenDue() {
    const auto started = std::chrono::steady_clock::now();
    for (auto lived = std::chrono::steady_clock::duration(); lived < *kill_.lifetime;
         lived = std::chrono::steady_clock::now() - started - waitedForACore(child_)) {
        siginfo_t ended{};
        if (waitid(P_PID, static_cast<id_t>(child_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid != 0)
            return;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(*kill_.lifetime - lived, std::chrono::milliseconds(10)));
    }
    ::kill(child_, SIGKILL);
}

std::optional<Json> DriveLaunch::say(const std::string& line) {
    if (dead_) return std::nullopt;
    const std::string sent = line + "\n";
    if (write(input_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) return die();
    char* text = nullptr;
    size_t room = 0;
    const ssize_t length = getline(&text, &room, output_);
    std::optional<Json> answer;
    if (length > 0) answer = Json::parse(std::string_view(text, static_cast<size_t>(length)), nullptr, false);
    free(text);
    if (!answer || answer->is_discarded()) return die();
    if (++answered_ == kill_.answers) {
        ::kill(child_, SIGKILL);
        dead_ = true;
    }
    return answer;
}

bool DriveLaunch::run(std::string_view script) {
    std::istringstream lines{std::string(script)};
    for (std::string line; std::getline(lines >> std::ws, line);)
        if (!line.starts_with('#') && !say(line)) return false;
    return true;
}

std::optional<Json> DriveLaunch::die() {
    dead_ = true;
    return std::nullopt;
}

int DriveLaunch::end() {
    if (status_) return *status_;
    diedOnItsOwn_ = dead_;
    if (watchdog_.joinable())
        watchdog_.join();
    else if (kill_.any())
        ::kill(child_, SIGKILL);
    else
        close(std::exchange(input_, -1));
    int status = 0;
    while (waitpid(child_, &status, 0) < 0)
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    if (input_ >= 0) close(input_);
    fclose(output_);
    dead_ = true;
    return *(status_ = status);
}

Killed killDuring(const fs::path& data, const std::string& script, const Kill& kill,
                  const std::vector<std::string>& options) {
    std::vector<std::string> launched{"--now", "1773144000"};
    launched.insert(launched.end(), options.begin(), options.end());
    DriveLaunch launch(data, launched, kill);
    Killed killed;
    std::istringstream lines(script);
    for (std::string line; std::getline(lines >> std::ws, line);) {
        if (line.starts_with('#')) continue;
        std::optional<Json> answer = launch.say(line);
        if (!answer) break;
        if (answer->contains("unlocked")) killed.lastState = *answer;
        killed.answers.push_back(std::move(*answer));
    }
    const int status = launch.end();
    killed.atItsPoint = launch.diedOnItsOwn();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "it ended by itself, with status " << status << ", after " << killed.answers.size() << " answers";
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
