/*
 * Keeps one lag for the whole process as an atomic count of microseconds, so that threads can read
 * it before a job while another sets it. Its first use reads the environment, and setThreadLag
 * replaces it for jobs that begin later.
 */
#include "engine/core/thread_lag.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <utility>

namespace engine {
namespace {

std::atomic<std::chrono::microseconds::rep>& lagged() {
    static std::atomic<std::chrono::microseconds::rep> lag{lagsFromEnvironment().threads.count()};
    return lag;
}

}  // namespace

void setThreadLag(std::chrono::microseconds lag) { lagged() = lag.count(); }

std::chrono::microseconds threadLag() { return std::chrono::microseconds(lagged().load()); }

void lagBeforeJob() {
    if (const auto lag = lagged().load(); lag > 0) std::this_thread::sleep_for(std::chrono::microseconds(lag));
}

std::optional<std::chrono::microseconds> lagOf(std::string_view milliseconds) {
    // strtod needs a terminator, which a string_view does not promise.
    const std::string text(milliseconds);
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double figure = std::strtod(text.c_str(), &end);
    // The number must reach the end of the text: "15ms" stops at the "m" and gives nothing, as do
    // "nan", "inf" and "-1".
    if (*end != '\0' || !std::isfinite(figure) || figure < 0) return std::nullopt;
    return std::chrono::microseconds(std::llround(figure * 1000));
}

EnvironmentLags lagsFromEnvironment() {
    EnvironmentLags lags;
    for (const auto& [variable, lag] :
         {std::pair{"PUFFMERE_THREAD_LAG", &lags.threads}, std::pair{"PUFFMERE_FRAME_LAG", &lags.frames}}) {
        const char* const given = std::getenv(variable);
        if (!given || !*given) continue;
        // A refused value leaves its lag at zero, and only the first refusal is kept.
        if (const std::optional<std::chrono::microseconds> read = lagOf(given))
            *lag = *read;
        else if (!lags.refused)
            lags.refused = std::string(variable) + " is \"" + given + "\", which is no number of milliseconds";
    }
    return lags;
}

}  // namespace engine
