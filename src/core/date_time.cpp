/*
 * Converts between Unix seconds and calendar text. The date and text functions read a moment as
 * UTC, so wall-clock text needs the moment passed through toLocal first; parseDateTime goes the
 * other way and takes its text as UTC too.
 */
#include "core/date_time.h"

#include <fmt/format.h>

#include <array>
#include <ctime>

#include "engine/core/time.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

constexpr int calendarBaseYear = 1900;

}  // namespace

UnixTime utcNow() { return engine::Time::unixSeconds(); }

// The offset is the one in force at that moment, summer time included. Shifting a result again
// would add the offset twice.
UnixTime toLocal(UnixTime utc) {
    std::tm fields{};
    localtime_r(&utc, &fields);
    return utc + fields.tm_gmtoff;
}

CalendarDate dateOf(UnixTime time) {
    const std::tm at = engine::utcCalendar(time);
    return {at.tm_year + calendarBaseYear, at.tm_yday + 1};
}

std::string isoDateText(UnixTime time) {
    const std::tm at = engine::utcCalendar(time);
    return fmt::format("{:04}-{:02}-{:02}", at.tm_year + calendarBaseYear, at.tm_mon + 1, at.tm_mday);
}

std::string isoDateTimeText(UnixTime time) {
    const std::tm at = engine::utcCalendar(time);
    return fmt::format("{} {:02}:{:02}:{:02}", isoDateText(time), at.tm_hour, at.tm_min, at.tm_sec);
}

std::string shortDateText(UnixTime time) {
    const std::tm at = engine::utcCalendar(time);
    return fmt::format("{}/{}/{:04}", at.tm_mon + 1, at.tm_mday, at.tm_year + calendarBaseYear);
}

std::string generalDateTimeText(UnixTime time) {
    const std::tm at = engine::utcCalendar(time);
    // Hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 % 12 + 1 = 1.
    return fmt::format("{} {}:{:02}:{:02} {}", shortDateText(time), (at.tm_hour + 11) % 12 + 1, at.tm_min, at.tm_sec,
                       at.tm_hour < 12 ? "AM" : "PM");
}

std::optional<UnixTime> parseDateTime(std::string_view text) {
    // The program never leaves the "C" locale, whose AM and PM these are.
    constexpr std::array dateForms{"%m/%d/%Y", "%Y-%m-%d"};
    constexpr std::array timeForms{"", " %I:%M:%S %p", " %I:%M %p", " %H:%M:%S", " %H:%M", "T%H:%M:%S", "T%H:%M"};

    const std::string whole(trim(text));
    for (const std::string date : dateForms) {
        for (const char* time : timeForms) {
            // Zeroed for each try, so that a date alone means midnight.
            std::tm fields{};
            const char* end = strptime(whole.c_str(), (date + time).c_str(), &fields);
            // strptime gives null on a mismatch and otherwise the first unread character, so this
            // also turns down text with a tail.
            if (end != whole.c_str() + whole.size()) continue;
            // Kept because timegm rewrites the fields: 30 February becomes 1 or 2 March, which no
            // longer matches 30.
            const int day = fields.tm_mday;
            const UnixTime moment = timegm(&fields);
            // A day that its month lacks has been carried into the next one.
            return fields.tm_mday == day ? std::optional(moment) : std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace puffmere
