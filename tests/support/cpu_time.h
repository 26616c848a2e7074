// What a test measures of the work that it times: the calling thread's time on a core, in seconds, which unlike the
// clock's does not grow while the thread waits for a core on a busy machine.
#pragma once

#include <ctime>

namespace puffmere {

inline double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace puffmere
