// A wait that each job of the game's own threads (the writer, the cloud's commits, the social service's files, the
// reads ahead, the freeing thread, the cipher's slices, the decoding of pictures and sounds) makes before it begins, to
// show that what the game does and what a test finds are the same however slow those threads are, as they are on a busy
// machine. None, unless PUFFMERE_THREAD_LAG in the environment gives one in milliseconds (which every program started
// under it takes too), or the driver is asked for one.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

void setThreadLag(std::chrono::microseconds lag);
std::chrono::microseconds threadLag();
// Called by such a thread as a job begins.
void lagBeforeJob();

// A lag that its text gives in milliseconds, such as "15" or "0.5"; none where the text is no number of zero or more.
std::optional<std::chrono::microseconds> lagOf(std::string_view milliseconds);

// The lags that PUFFMERE_THREAD_LAG and PUFFMERE_FRAME_LAG give (milliseconds before each job of the game's threads,
// and before each frame that keeps no display's pace), as every program that takes them reads them: none where a
// variable is unset or empty. A value that is no number of milliseconds is refused, naming its variable, since a run
// that was asked to be slow and is not would pass where it is meant to fail.
struct EnvironmentLags {
    std::chrono::microseconds threads{0};
    std::chrono::microseconds frames{0};
    std::optional<std::string> refused;
};
EnvironmentLags lagsFromEnvironment();

}  // namespace engine
