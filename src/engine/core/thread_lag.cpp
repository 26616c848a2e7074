#include "engine/core/thread_lag.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace engine {
namespace {

std::atomic<std::chrono::microseconds::rep>& lagged() {
    static std::atomic<std::chrono::microseconds::rep> lag{
        lagFromEnvironment("PUFFMERE_THREAD_LAG").value_or(std::chrono::microseconds(0)).count()};
    return lag;
}

}  // namespace

void setThreadLag(std::chrono::microseconds lag) { lagged() = lag.count(); }

void lagBeforeJob() {
    if (const auto lag = lagged().load(); lag > 0) std::this_thread::sleep_for(std::chrono::microseconds(lag));
}

std::optional<std::chrono::microseconds> lagFromEnvironment(const char* variable) {
    const char* const given = std::getenv(variable);
    if (!given || !*given) return std::nullopt;
    char* end = nullptr;
    const double milliseconds = std::strtod(given, &end);
    if (*end != '\0' || !std::isfinite(milliseconds) || milliseconds < 0) return std::nullopt;
    return std::chrono::microseconds(std::llround(milliseconds * 1000));
}

}  // namespace engine
