// Routines: coroutines that a component owns and the frame resumes.
//
//     Routine Door::swing(float pause) {
//         co_await seconds(pause);
//         co_await creak();           // a routine of its own; this one goes on in the frame after it ends
//         co_await inlined(close());  // a part of this routine; no frame is lost
//     }
//
// Take arguments by value, hold objects through Ref across a wait, and never make a capturing lambda a routine.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/ref.h"
#include "engine/core/time.h"

namespace engine {

struct RoutineState;
class Routine;

struct RoutinePromise {
    RoutinePromise() = default;
    // A member routine also ends with the object that it is a member of, whoever started it.
    template <class Self, class... Args>
        requires std::derived_from<std::remove_cvref_t<Self>, Tracked>
    explicit RoutinePromise(Self& self, Args&...) : receiver(self.life()), hasReceiver(true) {}

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }

    RoutineState* state = nullptr;
    std::exception_ptr exception;
    Life receiver;
    bool hasReceiver = false;
};
using Coroutine = std::coroutine_handle<RoutinePromise>;

struct Awaitable {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};

// A routine that has not begun. Give it to Component::start, or await it.
class [[nodiscard]] Routine : public Awaitable {
public:
    using promise_type = RoutinePromise;

    explicit Routine(Coroutine coroutine) : coroutine_(coroutine) {}
    Routine(Routine&& other) noexcept : coroutine_(std::exchange(other.coroutine_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        std::swap(coroutine_, other.coroutine_);
        return *this;
    }
    ~Routine() {
        if (coroutine_) coroutine_.destroy();
    }

    void await_suspend(Coroutine waiter);

private:
    friend class Routines;
    Coroutine coroutine_;
};

inline Routine RoutinePromise::get_return_object() { return Routine(Coroutine::from_promise(*this)); }

// A routine that was started. Awaiting it resumes in the frame after it has ended or been stopped.
class RoutineHandle : public Awaitable {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

    bool running() const;
    void stop() const;
    void await_suspend(Coroutine waiter) const;

private:
    std::shared_ptr<RoutineState> state_;
};

struct [[nodiscard]] TimedWait : Awaitable {
    float duration = 0;
    Clock clock = Clock::Game;
    void await_suspend(Coroutine waiter) const;
};
struct [[nodiscard]] EndOfFrameWait : Awaitable {
    void await_suspend(Coroutine waiter) const;
};
struct [[nodiscard]] ConditionWait : Awaitable {
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Coroutine waiter);
};
struct [[nodiscard]] InlinedRoutine : Awaitable {
    Routine routine;
    void await_suspend(Coroutine waiter);
};

// A wait of 0 s or less is one frame.
inline TimedWait seconds(float duration) { return {{}, duration, Clock::Game}; }
inline TimedWait realSeconds(float duration) { return {{}, duration, Clock::Real}; }
inline TimedWait nextFrame() { return {}; }
inline EndOfFrameWait endOfFrame() { return {}; }
// Tested at once, then once a frame.
inline ConditionWait until(std::function<bool()> condition) { return {{}, std::move(condition)}; }
// Runs a routine as a part of the awaiting one: stopped with it, and left without losing a frame.
inline InlinedRoutine inlined(Routine routine) { return {{}, std::move(routine)}; }

}  // namespace engine
