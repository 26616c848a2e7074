/*
 * Sends log lines to the error stream through one spdlog logger and keeps the error count and the
 * last error's text. The lock guards these two and the threshold, so writeLog counts, filters and
 * prints as one step. An exception ends there too, through reportException, while writeErrorLine
 * goes straight to the logger.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <array>
#include <mutex>
#include <utility>

namespace engine {
namespace {

// Threads of the game's own log too, such as the one that reads the saved progress ahead of its load.
std::mutex logLock;
LogLevel leastLevel = LogLevel::Info;
int errors = 0;
std::string lastErrorText;

spdlog::logger& logger() {
    static spdlog::logger log = [] {
        spdlog::logger made("log", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
        made.set_pattern("%T.%e %^%l%$: %v");
        // Left at spdlog's default, info, the logger would drop debug lines that the threshold
        // lets through.
        made.set_level(spdlog::level::debug);
        return made;
    }();
    return log;
}

}  // namespace

void setLogLevel(LogLevel least) {
    const std::scoped_lock locked(logLock);
    leastLevel = least;
}

void writeLog(LogLevel level, std::string_view message) {
    const std::scoped_lock locked(logLock);
    if (level == LogLevel::Error) {
        ++errors;
        lastErrorText = message;
    }
    if (level < leastLevel) return;
    // Indexed by LogLevel, so the order must match: Warning is 2 and picks warn.
    constexpr std::array levels{spdlog::level::debug, spdlog::level::info, spdlog::level::warn, spdlog::level::err};
    logger().log(levels[static_cast<size_t>(level)], message);
}

void writeErrorLine(std::string_view message) { logger().log(spdlog::level::err, message); }

int errorCount() {
    const std::scoped_lock locked(logLock);
    return errors;
}
std::string lastError() {
    const std::scoped_lock locked(logLock);
    return lastErrorText;
}
int takeErrors() {
    const std::scoped_lock locked(logLock);
    return std::exchange(errors, 0);
}

void reportException(std::string_view where) {
    try {
        // Rethrows the exception being handled to learn its type; with none in flight this ends
        // the program.
        throw;
    } catch (const std::exception& exception) {
        reportError("{}: {}", where, exception.what());
    } catch (...) {
        reportError("{}: an unknown exception", where);
    }
}

}  // namespace engine
