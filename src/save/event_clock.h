// The time by which events and tournaments run, which the player cannot move by setting the device's clock.
#pragma once

#include <string_view>

#include "core/date_time.h"
#include "engine/storage/preferences.h"

namespace puffmere {

UnixTime GetCurrentTime();

// An event's end: the one stored by the tamper-resistant clock while that is in use (now, if none is stored),
// otherwise the server's. The earliest time when the text is no date.
UnixTime GetEventCompletionTime(std::string_view serverText, const engine::StringPref& unbiasedEnd);

// What a player who is not a tester needs left of an event to join it. Testers may join until the last second.
inline constexpr double joinNeeds = 2 * 3600;
bool hasTimeToJoin(double secondsLeft, bool isTester);

// A restored event never runs longer than this from the restore.
inline constexpr UnixTime restoreCap = 96 * 3600;

// A stored event's end as it is restored, with the seconds left to it by GetCurrentTime. On the device's own clock no
// end reaches further than `restoreCap` from now, whatever has been done to the stored one: a later one is cut back to
// that, and stored so as the tamper-resistant end.
struct RestoredEnd {
    UnixTime end;
    UnixTime secondsLeft;
};
RestoredEnd restoredEnd(std::string_view serverText, const engine::StringPref& unbiasedEnd);

}  // namespace puffmere
