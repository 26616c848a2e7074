/*
 * Starts the drive program as a child process and hands back its id with the two pipe ends that
 * this process keeps. The pipes come first, then the argument and variable lists, then the spawn
 * that ties the child's streams to them. Each failed step closes the ends opened before it and
 * throws.
 */
#include "support/drive_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "engine/core/paths.h"

namespace puffmere {

DriveProcess spawnDrive(const std::filesystem::path& data, const std::vector<std::string>& options,
                        const std::vector<std::string>& environment) {
    int toChild[2], fromChild[2];
    // Close-on-exec keeps these ends out of other children: a second one holding a copy of the
    // write end would keep the first from ever seeing its input end.
    if (pipe2(toChild, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    if (pipe2(fromChild, O_CLOEXEC) != 0) {
        // Kept before the closes, which may change errno.
        const int error = errno;
        close(toChild[0]);
        close(toChild[1]);
        throw std::system_error(error, std::generic_category(), "pipe");
    }
    // Named strings, because the argument list holds bare pointers into them until the spawn.
    const std::string program = (programFolder() / "puffmere-drive").string(), folder = data.string();
    std::vector<const char*> arguments{program.c_str(), "--data-dir", folder.c_str()};
    for (const std::string& option : options) arguments.push_back(option.c_str());
    arguments.push_back(nullptr);
    // Those given for this child alone, so that two started side by side can differ.
    std::vector<char*> variables;
    const auto given = [&](std::string_view variable) {
        return std::ranges::any_of(environment, [&](const std::string& each) {
            // Compares up to and including the "=", so "PATH=/bin" matches "PATH=/usr" but not
            // "PATHS=/bin".
            return each.substr(0, each.find('=') + 1) == variable.substr(0, variable.find('=') + 1);
        });
    };
    for (char** variable = environ; *variable; ++variable)
        if (!given(*variable)) variables.push_back(*variable);
    for (const std::string& variable : environment) variables.push_back(const_cast<char*>(variable.c_str()));
    variables.push_back(nullptr);
    posix_spawn_file_actions_t streams;
    posix_spawn_file_actions_init(&streams);
    posix_spawn_file_actions_adddup2(&streams, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&streams, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&streams, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    DriveProcess process;
    const int failure = posix_spawn(&process.id, program.c_str(), &streams, nullptr,
                                    const_cast<char**>(arguments.data()), variables.data());
    posix_spawn_file_actions_destroy(&streams);
    // With the child's ends closed here, reading its output meets the end once the child has gone.
    close(toChild[0]);
    close(fromChild[1]);
    if (failure != 0) {
        close(toChild[1]);
        close(fromChild[0]);
        throw std::system_error(failure, std::generic_category(), program);
    }
    process.input = toChild[1];
    process.output = fdopen(fromChild[0], "r");
    return process;
}

}  // namespace puffmere
