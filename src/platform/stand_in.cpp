#include "platform/stand_in.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "platform/device.h"

namespace puffmere {

namespace {

// The stand-ins as they were made. One handler at the start of a frame walks them all, rather than one handler each
// that every frame calls whether or not it has anything to hand over. One that goes while they are walked leaves a
// gap that is closed afterwards. Most frames have nothing pending anywhere, and they are not walked.
struct StandIns : engine::Tracked {
    explicit StandIns(void (*deliverAll)()) { engine::Application::frameBegan.subscribe(this, deliverAll); }

    std::vector<StandIn*> made;
    // How many of them have something pending.
    int waiting = 0;
    bool walking = false;
    bool gaps = false;
};

// Kept to the end of the process, for stand-ins that outlive the statics made after them, and so is its handler.
StandIns& standIns(void (*deliverAll)() = nullptr) {
    static StandIns& all = *new StandIns(deliverAll);
    return all;
}

}  // namespace

StandIn::StandIn() { standIns(deliverAll).made.push_back(this); }

StandIn::~StandIn() {
    StandIns& all = standIns();
    if (!pending_.empty()) --all.waiting;
    const auto found = std::ranges::find(all.made, this);
    if (found == all.made.end()) return;
    if (all.walking) {
        *found = nullptr;
        all.gaps = true;
    } else {
        all.made.erase(found);
    }
}

void StandIn::deliverAll() {
    StandIns& all = standIns();
    if (all.waiting == 0) return;
    all.walking = true;
    // Those made meanwhile first answer in the next frame, as their requests are of this one.
    for (size_t index = 0, count = all.made.size(); index < count; ++index) {
        StandIn* const standIn = all.made[index];
        if (standIn && !standIn->pending_.empty()) standIn->deliver();
    }
    all.walking = false;
    if (std::exchange(all.gaps, false)) std::erase(all.made, nullptr);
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
    if (pending_.empty()) ++standIns().waiting;
    pending_.push_back({engine::Time::now(engine::Clock::Real) + realSeconds, engine::Time::frame(), std::move(call)});
}

void StandIn::deliver(bool thisFrameToo) {
    // An answer may make new requests: those are of this frame, and answer in a later one.
    std::vector<std::function<void()>> due;
    std::erase_if(pending_, [&](Pending& next) {
        if ((next.frame == engine::Time::frame() && !thisFrameToo) ||
            !engine::Time::reached(next.due, engine::Clock::Real))
            return false;
        due.push_back(std::move(next.call));
        return true;
    });
    if (due.empty()) return;
    if (pending_.empty()) --standIns().waiting;
    carryOut(std::move(due));
}

void StandIn::carryOut(std::vector<std::function<void()>> due) {
    for (const auto& call : due) run(call);
}

void StandIn::run(const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        engine::reportException("the answer of an outside service");
    }
}

}  // namespace puffmere
