#include "platform/stand_in.h"

#include "engine/engine.h"
#include "platform/device.h"

namespace puffmere {

StandIn::StandIn() {
    engine::Application::frameBegan.subscribe(this, [this] { deliver(); });
}

bool StandIn::request() {
    ++requestCount_;
    ++totalRequestCount_;
    return !failing && device().isReachable();
}

void StandIn::answer(std::function<void(bool)> reply) {
    later(latency, [reply = std::move(reply), succeeded = request()] { reply(succeeded); });
}

void StandIn::later(float realSeconds, std::function<void()> call) {
    pending_.push_back({engine::Time::now(engine::Clock::Real) + realSeconds, engine::Time::frame(), std::move(call)});
}

void StandIn::deliver() {
    // An answer may make new requests, so the list is walked by index.
    for (size_t index = 0; index < pending_.size();) {
        Pending& next = pending_[index];
        if (next.frame == engine::Time::frame() || !engine::Time::reached(next.due, engine::Clock::Real)) {
            ++index;
            continue;
        }
        const auto call = std::move(next.call);
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
        try {
            call();
        } catch (...) {
            engine::reportException("the answer of an outside service");
        }
    }
}

}  // namespace puffmere
