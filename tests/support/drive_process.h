// The puffmere-drive program started on a data folder, its input and output on pipes of this process.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace puffmere {

struct DriveProcess {
    pid_t id = -1;
    // Where its commands go, one a line.
    int input = -1;
    // Where its answers come from, one a line.
    FILE* output = nullptr;
};

// Starts the program on the data folder with those options, and with these variables ("NAME=value") in its
// environment over this process's; what it says on its standard error is dropped. Throws when no pipe or no process
// could be had.
DriveProcess spawnDrive(const std::filesystem::path& data, const std::vector<std::string>& options,
                        const std::vector<std::string>& environment = {});

}  // namespace puffmere
