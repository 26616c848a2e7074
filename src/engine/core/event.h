// Synchronous events. Handlers run in subscription order, over a snapshot, for as long as their owners live.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/ref.h"

namespace engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    void subscribe(const Tracked* owner, Handler handler) {
        std::erase_if(slots_, [](const auto& slot) { return !slot->owner; });
        slots_.push_back(std::make_shared<Slot>(Slot{owner->life(), owner, std::move(handler)}));
    }
    void unsubscribe(const Tracked* owner) {
        std::erase_if(slots_, [&](const auto& slot) { return slot->owner == owner->life(); });
    }
    bool hasHandlers() const {
        for (const auto& slot : slots_)
            if (slot->owner) return true;
        return false;
    }

    void raise(Args... args) const {
        const auto snapshot = slots_;
        for (const auto& slot : snapshot) {
            if (!slot->owner) continue;
            try {
                slot->handler(args...);
            } catch (...) {
                // The handler may have ended its owner's life, and then it is no longer asked where it stood.
                const std::string where = slot->owner ? slot->who->whereabouts() : std::string();
                reportException(where.empty() ? "an event handler" : where);
            }
        }
    }

private:
    struct Slot {
        Life owner;
        const Tracked* who;
        Handler handler;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
};

// The owner of subscriptions and callbacks that last for the whole process, and that of those which last for one run
// of the game; each ends where its state starts over (run_state.h).
const Tracked* forever();
const Tracked* thisRun();

}  // namespace engine
