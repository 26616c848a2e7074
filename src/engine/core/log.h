// The log, and the count of errors that tests, the driver and the bot insist stays at 0.
#pragma once

#include <fmt/format.h>

#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void setLogLevel(LogLevel least);
void writeLog(LogLevel level, std::string_view message);

template <class... Args>
void logDebug(fmt::format_string<Args...> format, Args&&... args) {
    writeLog(LogLevel::Debug, fmt::vformat(format, fmt::make_format_args(args...)));
}
template <class... Args>
void logInfo(fmt::format_string<Args...> format, Args&&... args) {
    writeLog(LogLevel::Info, fmt::vformat(format, fmt::make_format_args(args...)));
}
// Trouble from outside that the game copes with: a damaged file, a failed request.
template <class... Args>
void logWarning(fmt::format_string<Args...> format, Args&&... args) {
    writeLog(LogLevel::Warning, fmt::vformat(format, fmt::make_format_args(args...)));
}
// A fault of the program or of its content. It is counted.
template <class... Args>
void reportError(fmt::format_string<Args...> format, Args&&... args) {
    writeLog(LogLevel::Error, fmt::vformat(format, fmt::make_format_args(args...)));
}

// A line at the error level that tells of no fault, such as a developer tool's trace: it is not counted.
void writeErrorLine(std::string_view message);

int errorCount();
std::string lastError();
// For tests that provoke errors: returns the count and starts it anew.
int takeErrors();

// Inside a catch block: counts the exception being handled.
void reportException(std::string_view where);

}  // namespace engine
