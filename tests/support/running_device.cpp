#include "support/running_device.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <system_error>

#include "engine/core/paths.h"

namespace puffmere {

RunningDevice::RunningDevice(const std::filesystem::path& data, const std::vector<std::string>& options) {
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe");
    const std::string program = (programFolder() / "puffmere-drive").string(), folder = data.string();
    std::vector<const char*> arguments{program.c_str(), "--data-dir", folder.c_str()};
    for (const std::string& option : options) arguments.push_back(option.c_str());
    arguments.push_back(nullptr);
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_adddup2(&streams, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&streams, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&streams, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failure =
        posix_spawn(&child_, program.c_str(), &streams, nullptr, const_cast<char**>(arguments.data()), environ);
    posix_spawn_file_actions_destroy(&streams);
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fdopen(fromChild[0], "r");
    if (failure != 0) throw std::system_error(failure, std::generic_category(), program);
}

RunningDevice::~RunningDevice() { quit(); }

Json RunningDevice::say(std::string_view script) {
    Json answer;
    std::istringstream lines{std::string(script)};
    for (std::string line; std::getline(lines >> std::ws, line);) {
        const std::string sent = line + "\n";
        if (input_ < 0 || write(input_, sent.data(), sent.size()) != static_cast<ssize_t>(sent.size())) {
            ADD_FAILURE() << "the running device took no more input: " << line;
            return Json::object();
        }
        char* text = nullptr;
        size_t room = 0;
        const ssize_t length = getline(&text, &room, output_);
        answer = length > 0 ? Json::parse(std::string_view(text, static_cast<size_t>(length)), nullptr, false)
                            : Json::object();
        free(text);
        EXPECT_TRUE(answer.value("ok", false)) << line << ": " << answer.dump();
        if (!answer.value("ok", false)) return answer;
    }
    return answer;
}

bool RunningDevice::quit() {
    if (child_ < 0) return true;
    close(input_);
    input_ = -1;
    int status = 0;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
    child_ = -1;
    fclose(output_);
    output_ = nullptr;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace puffmere
