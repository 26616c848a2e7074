/*
 * Starts a program as a child process with pipes on its standard input and output, and keeps it
 * for as long as the object lives. The constructor forks, then reads the child's output until a
 * "ready PORT" line is complete, the output ends or the time runs out; without a port above 0 it
 * kills and reaps the child at once. The destructor closes the input, sends SIGTERM and waits for
 * the child to go. cloudServersFolder() answers with a path only when both server packages are
 * found in it.
 */
#include "platform/test_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace puffmere {

TestServer::TestServer(const std::vector<std::string>& command, float startSeconds) {
    // The server binds port 0 itself and says which one it was given: a port probed here and handed over would be
    // free only until the server bound it, and another test running meanwhile can take it in between.
    std::vector<std::string> arguments;
    for (std::string argument : command) {
        if (const size_t at = argument.find("{port}"); at != std::string::npos) argument.replace(at, 6, "0");
        arguments.push_back(std::move(argument));
    }
    int input[2], output[2];
    // With O_CLOEXEC, a server started later does not inherit this one's pipe ends: a copy of the
    // write end held there would keep this input open after the test process has died. The
    // descriptors that dup2 makes lack the flag, so the child's own two survive execvp.
    if (pipe2(input, O_CLOEXEC) != 0) return;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        std::vector<char*> argv;
        for (std::string& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(input[0]);
    close(output[1]);
    input_ = input[1];
    if (child < 0) {
        close(output[0]);
        return;
    }
    process_ = child;
    // Until it says it listens, and where.
    std::string said;
    const auto told = [&said] {
        const size_t at = said.find("ready ");
        // The newline has to be there too: a read may end inside the number, and the "ready 43" of
        // "ready 4321" would pass for port 43.
        return at != std::string::npos && said.find('\n', at) != std::string::npos;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(int(startSeconds * 1000));
    while (!told() && std::chrono::steady_clock::now() < deadline) {
        pollfd wait{output[0], POLLIN, 0};
        if (poll(&wait, 1, 100) <= 0) continue;
        char bytes[256];
        const ssize_t count = read(output[0], bytes, sizeof bytes);
        if (count <= 0) break;
        said.append(bytes, size_t(count));
    }
    close(output[0]);
    if (told()) port_ = std::atoi(said.c_str() + said.find("ready ") + 6);
    if (port_ <= 0) {
        kill(process_, SIGKILL);
        waitpid(process_, nullptr, 0);
        process_ = -1;
    }
}

TestServer::~TestServer() {
    if (input_ >= 0) close(input_);
    if (process_ > 0) {
        kill(process_, SIGTERM);
        waitpid(process_, nullptr, 0);
    }
}

std::filesystem::path cloudServersFolder() {
    const std::filesystem::path folder = PUFFMERE_CLOUD_SERVERS;
    std::error_code error;
    if (!std::filesystem::exists(folder / "node_modules/dynalite", error) ||
        !std::filesystem::exists(folder / "node_modules/s3rver", error))
        return {};
    return folder;
}

}  // namespace puffmere
