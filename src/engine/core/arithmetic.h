// Sums of stored counts, which may hold any value.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace engine {

constexpr int saturatingAdd(int a, int b) {
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, Limits::min(), Limits::max()));
}

constexpr int saturatingNegate(int a) {
    return a == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -a;
}

}  // namespace engine
