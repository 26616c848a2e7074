#include "platform/trusted_clock.h"

#include <charconv>

#include "engine/storage/preferences.h"

namespace puffmere {
namespace {

const engine::StringPref anchorBoot{"TrustedClockBoot"};
// When the machine started, in seconds since 1970.
const engine::StringPref anchorTime{"TrustedClockBootTime"};

}  // namespace

double trustedTimeAt(const ClockReading& reading) {
    const std::string stored = anchorTime.get();
    double bootTime = 0;
    const bool readable = std::from_chars(stored.data(), stored.data() + stored.size(), bootTime).ec == std::errc();
    // Within reason, which also keeps out "nan" and "inf".
    constexpr double latestPlausible = 1e11;
    const bool plausible = readable && bootTime > 0 && bootTime < latestPlausible;
    if (plausible && !reading.bootId.empty() && anchorBoot.get() == reading.bootId) return bootTime + reading.uptime;

    if (!reading.bootId.empty()) {
        anchorBoot.set(reading.bootId);
        anchorTime.set(std::to_string(reading.wall - reading.uptime));
    }
    return reading.wall;
}

}  // namespace puffmere
