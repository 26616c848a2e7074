// A wait that each job of the game's own threads (the writer, the cloud's commits, the reads ahead) makes before it
// begins: none, unless the driver is asked for one, to show that a run whose frames keep no display's pace meets the
// same frames however slow those threads are, as they are on a busy machine.
#pragma once

#include <chrono>

namespace engine {

void setThreadLag(std::chrono::microseconds lag);
// Called by such a thread as a job begins.
void lagBeforeJob();

}  // namespace engine
