/*
 * Keeps a list of callbacks and, at the start of a frame when a look is due, asks the device
 * whether it has a network. whenBack adds a waiter; look moves those to be answered out of the
 * list and then calls them.
 */
#include "platform/network_watch.h"

#include <algorithm>

#include "engine/core/run_state.h"
#include "engine/engine.h"
#include "platform/device.h"

namespace puffmere {

NetworkWatch::NetworkWatch() {
    engine::Application::frameBegan.subscribe(this, [this] {
        if (!waiting_.empty() && engine::Time::reached(nextLook_, engine::Clock::Real)) look();
    });
}

void NetworkWatch::whenBack(const engine::Tracked* owner, std::function<void()> back, bool offline) {
    forget(owner);
    // Only the first waiter sets the time; a later one joins the looks already due, so it cannot
    // put them off.
    if (waiting_.empty()) nextLook_ = engine::Time::now(engine::Clock::Real) + lookInterval;
    waiting_.push_back({owner->life(), std::move(back), offline});
}

void NetworkWatch::forget(const engine::Tracked* owner) {
    std::erase_if(waiting_, [&](const Waiter& waiter) { return waiter.owner == owner->life(); });
}

void NetworkWatch::look() {
    nextLook_ = engine::Time::now(engine::Clock::Real) + lookInterval;
    std::erase_if(waiting_, [](const Waiter& waiter) { return !waiter.owner; });
    const bool reachable = device().isReachable();
    std::vector<Waiter> answered;
    for (auto waiter = waiting_.begin(); waiter != waiting_.end();) {
        // A waiter that began online must be found offline once first: with looks that find a
        // network, none, and a network, it is called at the third.
        if (!reachable) waiter->foundOffline = true;
        if (!reachable || !waiter->foundOffline) {
            ++waiter;
            continue;
        }
        answered.push_back(std::move(*waiter));
        waiter = waiting_.erase(waiter);
    }
    // Called once the list is settled, since an answer may wait again; one whose owner an answer before it ended is
    // not called.
    for (const Waiter& waiter : answered)
        if (waiter.owner) waiter.back();
}

NetworkWatch& networkWatch() {
    static engine::PerRun<NetworkWatch> watch(engine::Reach::Process);
    return *watch;
}

}  // namespace puffmere
