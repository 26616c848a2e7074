/*
 * Runs coroutines as routines that are resumed by the frame loop. Starting one puts its coroutine
 * on the stack of a shared RoutineState and runs it at once up to its first wait; each
 * await_suspend records in that state what is waited for. Two passes over the running list read
 * those records and resume what is due, one in the middle of the frame and one at its end.
 * Stopping marks a state as ended and destroys its coroutines, which is put off while the routine
 * executes.
 */
#include "engine/routine/routines.h"

#include <algorithm>

#include "engine/scene/lifecycle.h"

namespace engine {
namespace {

using Wait = RoutineState::Wait;

std::vector<std::shared_ptr<RoutineState>> running;
// Whether a routine may wait for the end of the frame, and whether one may have ended, since the last end of a frame:
// most frames have neither, and walking every routine to find none cost more than the rest of their resuming.
bool endOfFrameAwaited = false;
bool someEnded = false;

// The frame noted here keeps isDue and resumeDue from resuming a routine in the same frame in
// which it began to wait.
RoutineState& beginWait(Coroutine waiter, Wait wait) {
    RoutineState& state = *waiter.promise().state;
    state.wait = wait;
    state.waitingSince = Time::frame();
    return state;
}

// The whole stack is searched, since an outer coroutine would run on after the inlined one. Those
// that never had a receiver do not count.
bool lostReceiver(const RoutineState& state) {
    return std::ranges::any_of(state.stack, [](Coroutine coroutine) {
        return coroutine.promise().hasReceiver && !coroutine.promise().receiver;
    });
}

void popCoroutine(RoutineState& state) {
    const Coroutine top = state.stack.back();
    state.stack.pop_back();
    top.destroy();
}

void release(RoutineState& state) {
    while (!state.stack.empty()) popCoroutine(state);
    state.condition = nullptr;
    state.awaited.reset();
}

}  // namespace

void Routine::await_suspend(Coroutine waiter) {
    RoutineState& state = beginWait(waiter, Wait::Routine);
    // The awaited routine is a separate one with the same owner. It runs up to its first wait
    // inside this call, before the waiter is fully suspended.
    state.awaited = Routines::start(*state.owner, std::move(*this), {});
}

void RoutineHandle::await_suspend(Coroutine waiter) const { beginWait(waiter, Wait::Routine).awaited = state_; }

void TimedWait::await_suspend(Coroutine waiter) const {
    RoutineState& state = beginWait(waiter, Wait::Time);
    state.clock = clock;
    state.due = Time::now(clock) + duration;
}

void EndOfFrameWait::await_suspend(Coroutine waiter) const {
    beginWait(waiter, Wait::EndOfFrame);
    endOfFrameAwaited = true;
}

void ConditionWait::await_suspend(Coroutine waiter) {
    beginWait(waiter, Wait::Condition).condition = std::move(condition);
}

void InlinedRoutine::await_suspend(Coroutine waiter) {
    Routines::push(beginWait(waiter, Wait::Inlined), std::move(routine));
}

bool RoutineHandle::running() const { return state_ && !state_->ended; }

void RoutineHandle::stop() const {
    if (state_) Routines::stop(*state_);
}

std::shared_ptr<RoutineState> Routines::start(Component& owner, Routine routine, std::string_view name) {
    auto state = std::make_shared<RoutineState>();
    // The caller still gets a state, one that has already ended and never enters the running list.
    if (owner.ended_ || !owner.object().active()) {
        stop(*state);
        return state;
    }
    state->owner = owner;
    state->name = name;
    push(*state, std::move(routine));
    std::erase_if(owner.routines_, [](const auto& other) { return other->ended; });
    owner.routines_.push_back(state);
    running.push_back(state);
    resume(*state);
    return state;
}

// Takes the handle out of the Routine, so that from here on the stack owns the coroutine and
// popCoroutine destroys it.
void Routines::push(RoutineState& state, Routine routine) {
    routine.coroutine_.promise().state = &state;
    state.stack.push_back(std::exchange(routine.coroutine_, {}));
}

// A routine that is stopped while it executes runs on to its next wait, and is released there.
void Routines::stop(RoutineState& state) {
    // Only the first stop sets the frame of the end; a second one, from resume, may still have to
    // release the stack.
    if (!std::exchange(state.ended, true)) {
        state.endedIn = Time::frame();
        someEnded = true;
    }
    if (!state.executing) release(state);
}

void Routines::fail(RoutineState& state) {
    state.failed = true;
    stop(state);
}

// Runs the top coroutine until it waits. An inlined one has by then been pushed above it, so the
// loop goes on with that at once, and with the one below when it is done. An exception in either
// fails the whole routine.
void Routines::resume(RoutineState& state) {
    if (lostReceiver(state)) return stop(state);
    state.executing = true;
    while (!state.stack.empty() && !state.failed) {
        const Coroutine top = state.stack.back();
        top.resume();
        if (!top.done() && state.wait != Wait::Inlined) break;
        if (!top.done()) continue;
        if (const std::exception_ptr exception = top.promise().exception) {
            guarded(&state.owner->object(), [&] { std::rethrow_exception(exception); });
            state.failed = true;
        }
        popCoroutine(state);
    }
    state.executing = false;
    if (state.stack.empty() || state.failed || state.ended) stop(state);
}

bool Routines::isDue(RoutineState& state) {
    if (state.ended || state.waitingSince == Time::frame()) return false;
    switch (state.wait) {
        case Wait::Time: return Time::reached(state.due, state.clock);
        case Wait::Routine:
            if (state.awaited && state.awaited->failed) fail(state);
            if (state.ended) return false;
            // An awaited routine that ended in frame 10 lets its waiter go on from frame 11,
            // wherever the two stand in the list.
            return !state.awaited || (state.awaited->ended && state.awaited->endedIn < Time::frame());
        // A lost receiver counts as due without calling the condition; resume then stops the
        // routine.
        case Wait::Condition: try { return lostReceiver(state) || state.condition();
            } catch (...) {
                reportExceptionAt(&state.owner->object());
                fail(state);
                return false;
            }
        default: return false;
    }
}

void Routines::resumeDue() {
    const std::int64_t frame = Time::frame();
    // Resumed routines may start others, which can reallocate the list: hence the index, and a
    // count that leaves the new ones for later frames.
    for (size_t i = 0, count = running.size(); i < count; ++i) {
        RoutineState& state = *running[i];
        // Most routines wait for a time; the test for them is kept short.
        if (state.wait == Wait::Time) {
            if (!state.ended && state.waitingSince != frame && Time::reached(state.due, state.clock)) resume(state);
        } else if (isDue(state)) {
            resume(state);
        }
    }
}

void Routines::resumeAtEndOfFrame() {
    // Cleared before the walk, so that a routine that waits for the end of a frame again is met in
    // the next frame.
    if (std::exchange(endOfFrameAwaited, false))
        for (size_t i = 0, count = running.size(); i < count; ++i)
            if (RoutineState& state = *running[i]; !state.ended && state.wait == Wait::EndOfFrame) resume(state);
    if (std::exchange(someEnded, false)) std::erase_if(running, [](const auto& state) { return state->ended; });
}

void Routines::stopAll() {
    // The list is emptied first, so that nothing a destroyed coroutine sets off can change it
    // during the walk.
    for (const auto& state : std::exchange(running, {})) stop(*state);
    endOfFrameAwaited = someEnded = false;
}

}  // namespace engine
