/*
 * Credits lives for elapsed periods, and turns the moment they count from into text and back, with
 * a mark in the top bits for UTC.
 */
#include "shop/lives/refill.h"

#include "core/date_time.h"
#include "core/lives.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

constexpr Ticks yearOne = std::chrono::seconds(earliestTime);
// The two top bits tell the kind of time; with either set, the ticks are UTC.
constexpr int64_t tickBits = (int64_t{1} << 62) - 1;
constexpr int64_t topBit = std::numeric_limits<int64_t>::min();

}  // namespace

Refill caughtUp(Refill refill, Ticks now) {
    const Ticks elapsed = now - refill.since;
    // After 65 minutes with room for more than two lives, 2 are earned and 5 minutes carry over. A
    // moment in the future earns nothing, and min() brings it back to now.
    const int64_t earned = elapsed > ENERGY_REFILL_TIMER_MINS ? elapsed / ENERGY_REFILL_TIMER_MINS : 0;
    if (refill.energy + earned >= Lives::Full_Energy) return {Lives::Full_Energy, now};
    return {refill.energy + static_cast<int>(earned), std::min(now, refill.since + earned * ENERGY_REFILL_TIMER_MINS)};
}

std::string stampText(Ticks moment) { return std::to_string((moment - yearOne).count() | topBit); }

std::optional<Ticks> parseStamp(std::string_view text) {
    const int64_t packed = parseInt64(text).value_or(0);
    if (packed == 0) return std::nullopt;
    const Ticks moment = Ticks(packed & tickBits) + yearOne;
    if (packed != (packed & tickBits)) return moment;
    const UnixTime now = utcNow();
    // Shifts by the present offset: where local time is two hours ahead of UTC, two hours come
    // off.
    return moment - std::chrono::seconds(toLocal(now) - now);
}

}  // namespace puffmere
