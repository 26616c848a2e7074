#include "engine/core/thread_lag.h"

#include <atomic>
#include <thread>

namespace engine {
namespace {

std::atomic<std::chrono::microseconds::rep> lagged{0};

}  // namespace

void setThreadLag(std::chrono::microseconds lag) { lagged = lag.count(); }

void lagBeforeJob() {
    if (const auto lag = lagged.load(); lag > 0) std::this_thread::sleep_for(std::chrono::microseconds(lag));
}

}  // namespace engine
