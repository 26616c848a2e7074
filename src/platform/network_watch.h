// Word that the device's network is back, for whoever waits for it to ask a service again. The device says only
// whether it has a network now, so the watch looks once a second while anyone waits, and not at all otherwise.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/ref.h"

namespace puffmere {

class NetworkWatch : public engine::Tracked {
public:
    NetworkWatch();

    // Calls `back` once, at the first look that finds a network after the device was found without one: as the wait
    // began (`offline`: the waiter has just found it so) or at a look since. Nothing is called once `owner` has gone.
    // An owner waits for one return at a time: waiting again replaces the wait before.
    void whenBack(const engine::Tracked* owner, std::function<void()> back, bool offline);
    // Ends the owner's wait unanswered.
    void forget(const engine::Tracked* owner);

    static constexpr double lookInterval = 1;

private:
    struct Waiter {
        engine::Life owner;
        std::function<void()> back;
        bool foundOffline;
    };

    void look();

    std::vector<Waiter> waiting_;
    double nextLook_ = 0;
};

NetworkWatch& networkWatch();

}  // namespace puffmere
