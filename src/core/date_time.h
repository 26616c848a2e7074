// Moments, as whole seconds since 1970-01-01 UTC, and the forms in which they are stored and sent.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace puffmere {

using UnixTime = int64_t;

inline constexpr int secondsPerMinute = 60;
inline constexpr int secondsPerHour = 3600;
inline constexpr int secondsPerDay = 86400;

// The first moment of the year 1, which stands in for a date that cannot be read.
inline constexpr UnixTime earliestTime = -62135596800;

// The device's clock, which the player can set.
UnixTime utcNow();

// The moment shifted so that the texts below show what a clock on the player's wall does.
UnixTime toLocal(UnixTime utc);

struct CalendarDate {
    int year = 0;
    int dayOfYear = 0;  // from 1
};
CalendarDate dateOf(UnixTime time);

std::string isoDateText(UnixTime time);          // 2020-03-07
std::string isoDateTimeText(UnixTime time);      // 2020-03-07 15:04:05
std::string shortDateText(UnixTime time);        // 3/7/2020
std::string generalDateTimeText(UnixTime time);  // 3/7/2020 3:04:05 PM

// Reads any of those forms, also with a "T" before the time or without seconds.
std::optional<UnixTime> parseDateTime(std::string_view text);

}  // namespace puffmere
