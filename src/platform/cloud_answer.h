// How the cloud's ports answer: a callback that runs in a later frame on the main thread, or a routine that awaits.
//
//     Routine Sync::load() {
//         GetItemResult row = co_await tableStore().getItem({.table = "pf_userprofile", .key = key});
//         if (!row.ok()) co_return;
//         ...
//     }
//
// A routine that is stopped while it waits is simply not resumed; a callback given through `guarded` is dropped when
// its owner has gone.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/ref.h"
#include "engine/routine/routine.h"

namespace puffmere {

template <class Result>
using Reply = std::function<void(Result)>;

// The reply, unless the owner has gone by the time it comes.
template <class Result>
Reply<Result> guarded(engine::Life owner, Reply<Result> reply) {
    return [owner = std::move(owner), reply = std::move(reply)](Result result) {
        if (owner) reply(std::move(result));
    };
}

// A request that was sent when this was made; awaiting it gives its result.
template <class Result>
class [[nodiscard]] Answer : public engine::ConditionWait {
public:
    template <class Send>
        requires(!std::is_same_v<std::remove_cvref_t<Send>, Answer>)
    explicit Answer(Send&& send) : slot_(std::make_shared<std::optional<Result>>()) {
        condition = [slot = slot_] { return slot->has_value(); };
        send([slot = slot_](Result result) { *slot = std::move(result); });
    }

    bool await_ready() const { return slot_->has_value(); }
    Result await_resume() { return std::move(**slot_); }

private:
    std::shared_ptr<std::optional<Result>> slot_;
};

// The awaitable form of a port's operation that answers through a reply: sends `operation(args..., reply)` at once,
// with the arguments moved in, as each port's own awaitable members do.
template <class Result, class Port, class... Params, class... Args>
Answer<Result> ask(Port& port, void (Port::*operation)(Params...), Args&... args) {
    return Answer<Result>([&](Reply<Result> done) { (port.*operation)(std::move(args)..., std::move(done)); });
}

}  // namespace puffmere
