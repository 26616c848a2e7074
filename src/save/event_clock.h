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

}  // namespace puffmere
