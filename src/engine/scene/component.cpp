/*
 * Passes on what a component asks for: enabling, removal and sleep go to Lifecycle, routines to
 * Routines, and delayed calls to the scheduler. The routines are listed in the component itself,
 * while its delayed calls are found again by its life() and a name.
 */
#include "engine/scene/component.h"

#include "engine/routine/calls.h"
#include "engine/routine/routines.h"
#include "engine/scene/lifecycle.h"

namespace engine {

Component::~Component() { stopAllRoutines(); }

std::string Component::whereabouts() const { return object_ ? object_->path() : std::string(); }

void Component::setEnabled(bool enabled) {
    // A component that is attached to nothing keeps only the flag. On an object, the shape is
    // marked just for a real change.
    if (std::exchange(enabled_, enabled) != enabled && object_) object_->reshape();
    if (object_) Lifecycle::refreshLive(*this);
}

void Component::remove() { Lifecycle::doom(*this); }

void Component::sleep(unsigned pass) { Lifecycle::sleep(*this, pass); }
void Component::wake(unsigned pass) { Lifecycle::wake(*this, pass); }

RoutineHandle Component::start(Routine routine, std::string_view name) {
    return RoutineHandle(Routines::start(*this, std::move(routine), name));
}

RoutineHandle Component::restart(Routine routine, std::string_view name) {
    stop(name);
    return start(std::move(routine), name);
}

void Component::stop(std::string_view name) {
    // Walks a copy, so that routines_ may change while its routines are being stopped.
    for (const auto& routine : std::vector(routines_))
        if (routine->name == name) Routines::stop(*routine);
}

void Component::stopAllRoutines() {
    if (routines_.empty()) return;
    // The list is empty before the first routine is stopped, so whatever looks at it meanwhile
    // finds none.
    for (const auto& routine : std::exchange(routines_, {})) Routines::stop(*routine);
}

bool Component::isRunning(std::string_view name) const {
    return std::ranges::any_of(routines_,
                               [&](const auto& routine) { return !routine->ended && routine->name == name; });
}

void Component::after(float delay, Callback call, std::string_view name) {
    scheduleCall({life(), object_, std::move(call), std::string(name)}, delay);
}

void Component::afterReal(float delay, Callback call, std::string_view name) {
    scheduleCall({life(), object_, std::move(call), std::string(name), Clock::Real}, delay);
}

void Component::every(float firstDelay, float interval, Callback call, std::string_view name, Clock clock) {
    scheduleCall({life(), object_, std::move(call), std::string(name), clock, interval}, firstDelay);
}

void Component::cancelCalls(std::string_view name) { cancelScheduledCalls(life(), name); }
// An empty name is what a call gets by default, so the wish for all of them is nullopt and not an
// empty string.
void Component::cancelAllCalls() { cancelScheduledCalls(life(), std::nullopt); }
bool Component::hasCall(std::string_view name) const { return hasScheduledCall(life(), name); }

}  // namespace engine
