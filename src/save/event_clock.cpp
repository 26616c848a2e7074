#include "save/event_clock.h"

#include "platform/device.h"

namespace puffmere {

static bool isLocalTimeUsed = true;  // PENDING(save)

UnixTime GetCurrentTime() { return isLocalTimeUsed ? static_cast<UnixTime>(device().trustedTime()) : utcNow(); }

UnixTime GetEventCompletionTime(std::string_view serverText, const engine::StringPref& unbiasedEnd) {
    if (!isLocalTimeUsed) return parseDateTime(serverText).value_or(earliestTime);
    return unbiasedEnd.exists() ? parseDateTime(unbiasedEnd.get()).value_or(earliestTime) : utcNow();
}

}  // namespace puffmere
