// A device whose game is left running while other devices play, steered one line at a time.
#pragma once

#include <sys/types.h>

#include "support/drive.h"

namespace puffmere {

class RunningDevice {
public:
    // Starts the puffmere-drive program on the data folder with those options.
    RunningDevice(const std::filesystem::path& data, const std::vector<std::string>& options);
    RunningDevice(const RunningDevice&) = delete;
    RunningDevice& operator=(const RunningDevice&) = delete;
    // Ends its input, as a closed window does, and waits for it to quit.
    ~RunningDevice();

    // Runs commands, one a line, and gives the last answer; one that is not ok fails the test.
    Json say(std::string_view script);
    // Quits as a closed window does; true when it exited with status 0.
    bool quit();

private:
    pid_t child_ = -1;
    int input_ = -1;
    FILE* output_ = nullptr;
};

}  // namespace puffmere
