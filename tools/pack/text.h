// Small string helpers of the asset build, and its way of failing.
#pragma once

#include <fmt/format.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pack {

template <class... Args>
[[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) {
    throw std::runtime_error(fmt::format(format, std::forward<Args>(args)...));
}

// Runs `action`, putting `place` in front of the message of any failure.
template <class Action>
auto at(std::string_view place, Action action) {
    try {
        return action();
    } catch (const std::exception& error) {
        fail("{}: {}", place, error.what());
    }
}

std::string_view trimmed(std::string_view text);

// The trimmed pieces between separators, empty ones included.
std::vector<std::string> split(std::string_view text, std::string_view separator);
std::vector<std::string> words(std::string_view text);

std::optional<double> toNumber(std::string_view text);
double number(std::string_view text);

}  // namespace pack
