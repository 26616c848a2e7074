#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <array>
#include <utility>

namespace engine {
namespace {

LogLevel leastLevel = LogLevel::Info;
int errors = 0;
std::string lastErrorText;

spdlog::logger& logger() {
    static spdlog::logger log = [] {
        spdlog::logger made("log", std::make_shared<spdlog::sinks::stderr_color_sink_st>());
        made.set_pattern("%T.%e %^%l%$: %v");
        made.set_level(spdlog::level::debug);
        return made;
    }();
    return log;
}

}  // namespace

void setLogLevel(LogLevel least) { leastLevel = least; }

void writeLog(LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) {
        ++errors;
        lastErrorText = message;
    }
    if (level < leastLevel) return;
    constexpr std::array levels{spdlog::level::debug, spdlog::level::info, spdlog::level::warn, spdlog::level::err};
    logger().log(levels[static_cast<size_t>(level)], message);
}

void writeErrorLine(std::string_view message) { logger().log(spdlog::level::err, message); }

int errorCount() { return errors; }
std::string lastError() { return lastErrorText; }
int takeErrors() { return std::exchange(errors, 0); }

void reportException(std::string_view where) {
    try {
        throw;
    } catch (const std::exception& exception) {
        reportError("{}: {}", where, exception.what());
    } catch (...) {
        reportError("{}: an unknown exception", where);
    }
}

}  // namespace engine
