// A schedule value such as "2/5/3": its numbers are used one after the other, and the last one stays for good.
#pragma once

#include <optional>
#include <vector>

namespace puffmere {

struct NumberSeries {
    std::vector<int> numbers;  // empty where the level gives nothing usable

    std::optional<int> current() const { return numbers.empty() ? std::nullopt : std::optional(numbers.front()); }

    void advance() {
        if (numbers.size() > 1) numbers.erase(numbers.begin());
    }

    std::optional<int> take() {
        const std::optional<int> value = current();
        advance();
        return value;
    }

    // Read as an interval. One that is missing or 0 is never due.
    bool isDueAt(int count) const;

    bool operator==(const NumberSeries&) const = default;
};

// Whether something that happens every `interval` moves or seconds happens at `count`. An interval of 0 is never due.
constexpr bool isDue(int interval, int count) { return interval != 0 && static_cast<long long>(count) % interval == 0; }

inline bool NumberSeries::isDueAt(int count) const { return isDue(current().value_or(0), count); }

}  // namespace puffmere
