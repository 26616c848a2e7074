/*
 * Keeps one child game open over a pair of pipes: each command line written is followed by one
 * blocking read of its answer, so the two sides stay in step. Quitting closes the input first and
 * then reaps the child.
 */
#include "support/running_device.h"

#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "support/drive_process.h"

namespace puffmere {

RunningDevice::RunningDevice(const std::filesystem::path& data, const std::vector<std::string>& options) {
    const DriveProcess process = spawnDrive(data, options);
    child_ = process.id;
    input_ = process.input;
    output_ = process.output;
}

RunningDevice::~RunningDevice() { quit(); }

Json RunningDevice::say(std::string_view script) {
    Json answer;
    std::istringstream lines{std::string(script)};
    // Skipping white space first drops indentation and blank lines, which would otherwise be sent
    // as commands.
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
        // Stops at the first refused command; the lines after it are not sent.
        if (!answer.value("ok", false)) return answer;
    }
    return answer;
}

bool RunningDevice::quit() {
    // A repeated call gives true whatever the first gave, which lets the destructor follow an
    // explicit quit.
    if (child_ < 0) return true;
    // Must come before the wait, since the end of its input is what tells the child to quit.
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
