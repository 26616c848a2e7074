// Synchronous events. Handlers run in subscription order for as long as their owners live. A handler subscribed
// during a raise first runs in the next one; one unsubscribed during a raise no longer runs in it.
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

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() {
        if (raising_) *raising_ = true;
    }

    void subscribe(const Tracked* owner, Handler handler) {
        Slot slot{owner->life(), owner, std::move(handler)};
        if (raising_ != nullptr) return added_.push_back(std::move(slot));
        sweep();
        slots_.push_back(std::move(slot));
    }
    void unsubscribe(const Tracked* owner) {
        const auto owned = [&](const Slot& slot) { return slot.owner == owner->life(); };
        std::erase_if(added_, owned);
        if (raising_ == nullptr) return void(std::erase_if(slots_, owned));
        // Raising walks the list by index, so a slot is only emptied here, and taken out when raising is over.
        for (Slot& slot : slots_)
            if (owned(slot)) slot.owner = {};
    }
    bool hasHandlers() const {
        for (const auto& slot : slots_)
            if (slot.owner) return true;
        for (const auto& slot : added_)
            if (slot.owner) return true;
        return false;
    }

    // Raising copies nothing: while it runs, the list only grows at its end and no slot moves, so each handler stays
    // where it is while it runs. The event itself may end in one of its handlers.
    void raise(Args... args) const {
        bool gone = false;
        bool* const outer = std::exchange(raising_, &gone);
        for (size_t i = 0, count = slots_.size(); i < count; ++i) {
            const Slot& slot = slots_[i];
            if (!slot.owner) continue;
            try {
                slot.handler(args...);
            } catch (...) {
                // The handler may have ended its owner's life, and then it is no longer asked where it stood.
                const std::string where = !gone && slot.owner ? slot.who->whereabouts() : std::string();
                reportException(where.empty() ? "an event handler" : where);
            }
            if (gone) break;
        }
        if (gone) {
            if (outer) *outer = true;
            return;
        }
        raising_ = outer;
        if (outer == nullptr) settle();
    }

private:
    struct Slot {
        Life owner;
        const Tracked* who;
        Handler handler;
    };

    void sweep() const {
        std::erase_if(slots_, [](const Slot& slot) { return !slot.owner; });
    }
    // Once no raise runs: the slots emptied meanwhile go, those added join.
    void settle() const {
        if (added_.empty()) return;
        sweep();
        for (Slot& slot : added_) slots_.push_back(std::move(slot));
        added_.clear();
    }

    mutable std::vector<Slot> slots_;
    mutable std::vector<Slot> added_;  // subscribed while a raise runs
    // While a raise runs, the innermost one's flag that the event has ended, so that the raises stop; else null.
    mutable bool* raising_ = nullptr;
};

// The owner of subscriptions and callbacks that last for the whole process, and that of those which last for one run
// of the game; each ends where its state starts over (run_state.h).
const Tracked* forever();
const Tracked* thisRun();

}  // namespace engine
