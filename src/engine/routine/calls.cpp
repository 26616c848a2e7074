/*
 * Keeps delayed and repeating calls in one list, from which `runDueCalls` runs those that are due.
 * Cancelling or finishing a call only empties its owner; the pass erases it afterwards, so a
 * running call can cancel others without disturbing the loop. The soonest due times let a pass
 * return early.
 */
#include "engine/routine/calls.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "engine/scene/lifecycle.h"

namespace engine {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

struct Scheduled : DelayedCall {
    double due = 0;
    std::int64_t scheduledIn = 0;
};

// A call that is over loses its owner, and is swept up after the pass.
std::vector<std::unique_ptr<Scheduled>> calls;
// The soonest that any call is due, on each clock: until then, a frame passes the calls by.
std::array<double, 2> soonest{infinity, infinity};

double& soonestOn(Clock clock) { return soonest[clock == Clock::Game ? 0 : 1]; }

}  // namespace

void scheduleCall(DelayedCall call, float delay) {
    const double due = Time::now(call.clock) + std::max(delay, 0.f);
    soonestOn(call.clock) = std::min(soonestOn(call.clock), due);
    calls.push_back(std::make_unique<Scheduled>(Scheduled{std::move(call), due, Time::frame()}));
}

void cancelScheduledCalls(const Life& owner, std::optional<std::string_view> name) {
    for (const auto& call : calls)
        if (call->owner == owner && (!name || call->name == *name)) call->owner = {};
}

bool hasScheduledCall(const Life& owner, std::string_view name) {
    return std::ranges::any_of(calls, [&](const auto& call) { return call->owner == owner && call->name == name; });
}

void runDueCalls() {
    if (!Time::reached(soonestOn(Clock::Game), Clock::Game) && !Time::reached(soonestOn(Clock::Real), Clock::Real))
        return;
    // A call may schedule others: the count, fixed beforehand, leaves them for later, and the
    // pointers keep `call` in place when the vector grows.
    for (size_t i = 0, count = calls.size(); i < count; ++i) {
        Scheduled& call = *calls[i];
        if (!call.owner || call.scheduledIn == Time::frame() || !Time::reached(call.due, call.clock)) continue;
        // Settled before the call runs, so that it can cancel itself. Due at 1 every 0.5 and
        // reached at 2.2, it runs once and is next due at 1.5, which the next pass finds reached.
        if (call.interval)
            call.due += *call.interval;
        else
            call.owner = {};
        guarded(call.object, call.call);
    }
    std::erase_if(calls, [](const auto& call) { return !call->owner; });
    // Cancelling leaves these as they were, so they are worked out anew from what remains.
    soonest.fill(infinity);
    for (const auto& call : calls) soonestOn(call->clock) = std::min(soonestOn(call->clock), call->due);
}

void dropAllCalls() {
    calls.clear();
    soonest.fill(infinity);
}

}  // namespace engine
