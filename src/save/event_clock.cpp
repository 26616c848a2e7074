/*
 * Chooses the source of time by one flag, isLocalTimeUsed, which both the current time and an
 * event's end consult; restoredEnd subtracts one from the other and limits the result.
 */
#include "save/event_clock.h"

#include "platform/device.h"
#include "save/ip_address_manager.h"

namespace puffmere {

UnixTime GetCurrentTime() {
    return IpAddressManager::Instance().isLocalTimeUsed ? static_cast<UnixTime>(device().trustedTime()) : utcNow();
}

UnixTime GetEventCompletionTime(std::string_view serverText, const engine::StringPref& unbiasedEnd) {
    if (!IpAddressManager::Instance().isLocalTimeUsed) return parseDateTime(serverText).value_or(earliestTime);
    return unbiasedEnd.exists() ? parseDateTime(unbiasedEnd.get()).value_or(earliestTime) : utcNow();
}

bool hasTimeToJoin(double secondsLeft, bool isTester) {
    return secondsLeft > 0 && (isTester || secondsLeft >= joinNeeds);
}

RestoredEnd restoredEnd(std::string_view serverText, const engine::StringPref& unbiasedEnd) {
    const UnixTime end = GetEventCompletionTime(serverText, unbiasedEnd);
    const UnixTime now = GetCurrentTime();
    if (end - now <= restoreCap || !IpAddressManager::Instance().isLocalTimeUsed) return {end, end - now};
    // With 100 hours left on the local clock, the end becomes now + 345600 seconds; storing it
    // lets later calls count down to that end.
    unbiasedEnd.set(generalDateTimeText(now + restoreCap));
    return {now + restoreCap, restoreCap};
}

}  // namespace puffmere
