// A choice among ids, each with its chance in percent.
#pragma once

#include <cstddef>
#include <vector>

namespace puffmere {

template <class Id>
struct WeightedList {
    struct Entry {
        Id id{};
        float percent = 0;  // shares ("-1" in the document) are already worked out

        bool operator==(const Entry&) const = default;
    };

    std::vector<Entry> entries;  // empty when the level gives no list: the caller then uses its built-in range

    bool empty() const { return entries.empty(); }
    bool operator==(const WeightedList&) const = default;

    // `below(n)` draws a whole number from [0, n). What the percentages leave of 100 goes to all entries alike.
    // The list must not be empty.
    template <class Below>
    const Id& pick(Below&& below) const {
        const auto roll = static_cast<float>(below(100));
        float sum = 0;
        for (const Entry& entry : entries) {
            sum += entry.percent;
            if (roll < sum) return entry.id;
        }
        return entries.at(static_cast<std::size_t>(below(static_cast<int>(entries.size())))).id;
    }
};

}  // namespace puffmere
