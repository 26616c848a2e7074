// A wait that each job of the game's own threads (the writer, the cloud's commits, the social service's files, the
// reads ahead, the freeing thread, the cipher's slices, the decoding of pictures and sounds) makes before it begins, to
// show that what the game does and what a test finds are the same however slow those threads are, as they are on a busy
// machine. None, unless PUFFMERE_THREAD_LAG in the environment gives one in milliseconds (which every program started
// under it takes too), or the driver is asked for one.
#pragma once

#include <chrono>
#include <optional>

namespace engine {

void setThreadLag(std::chrono::microseconds lag);
// Called by such a thread as a job begins.
void lagBeforeJob();

// The milliseconds that the environment variable gives, as a lag; none where it is unset, empty, or no such figure.
std::optional<std::chrono::microseconds> lagFromEnvironment(const char* variable);

}  // namespace engine
